# The web build's dependencies: the same targets as cmake/Deps.cmake, from the
# folder tools/web/deps.sh fills (Bullet and Box2D compiled for WebAssembly
# from Debian's source packages; links to the header-only packages).
set(MR_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix built by tools/web/deps.sh")
if(NOT EXISTS "${MR_WEB_DEPS}/lib/libBulletDynamics.a" OR NOT EXISTS "${MR_WEB_DEPS}/lib/libbox2d.a")
  message(FATAL_ERROR "No web libraries in ${MR_WEB_DEPS}: run tools/web/deps.sh first")
endif()
set(inc "${MR_WEB_DEPS}/include")

add_library(Threads::Threads INTERFACE IMPORTED)  # the web build runs on one thread
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL 2 through Emscripten's GLES 3 headers

add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${inc})
# Debian's spdlog is a compiled library with an external fmt; both also work header-only.
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_NO_THREAD_ID)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${inc})

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${inc}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${MR_WEB_DEPS}/lib/libBulletDynamics.a ${MR_WEB_DEPS}/lib/libBulletCollision.a ${MR_WEB_DEPS}/lib/libLinearMath.a)

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d SYSTEM INTERFACE ${inc})
target_link_libraries(box2d::box2d INTERFACE ${MR_WEB_DEPS}/lib/libbox2d.a)

set(STB_INCLUDE_DIR ${inc})

# Standard headers Emscripten's libc++ lacks, each a thin alias of what it has.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
