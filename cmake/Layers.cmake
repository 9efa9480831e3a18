# Layering: arrows point down only. Each room may include its own headers and
# those of the rooms listed for it; a wrong include fails the build.
set(MR_ALLOW_engine/math "")
set(MR_ALLOW_engine/core "engine/math")
set(MR_ALLOW_engine/tween "engine/render;engine/core;engine/math")
set(MR_ALLOW_engine/physics "engine/core;engine/math")
set(MR_ALLOW_engine/input "engine/core;engine/math")
set(MR_ALLOW_engine/render "engine/core;engine/math")
set(MR_ALLOW_engine/ui "engine/render;engine/input;engine/tween;engine/core;engine/math")
set(MR_ALLOW_engine/physics2d "engine/ui;engine/render;engine/input;engine/tween;engine/core;engine/math")
set(MR_ALLOW_engine/prefs "engine/core;engine/math")
set(MR_ALLOW_engine/audio "engine/core;engine/math")
set(MR_ALLOW_engine/platform "engine")
set(MR_ALLOW_sdk "engine")
set(MR_GAME_ROOMS game track world ui/hud ui/screens ads)
foreach(r IN LISTS MR_GAME_ROOMS)
  set(MR_ALLOW_${r} "engine;sdk;game;track;world;ui;ads")
endforeach()
set(MR_ALLOW_scenes "engine;sdk;game;track;world;ui;ads")
set(MR_ALLOW_app "engine;sdk;game;track;world;ui;ads;scenes")

# mr_library(<target> <room> SOURCES ... [LIBS ...])
function(mr_library target room)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
  mr_check_layers(${target} ${room})
endfunction()

# Checks the quoted includes of a room's files whenever they change.
function(mr_check_layers target room)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${room}/*.h ${PROJECT_SOURCE_DIR}/${room}/*.cpp)
  string(REPLACE "/" "_" stamp_name "${room}")
  set(stamp ${CMAKE_BINARY_DIR}/layers/${stamp_name}.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DALLOWED=${MR_ALLOW_${room}}"
            -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking include directions of ${room}" VERBATIM)
  add_custom_target(layers_${stamp_name} DEPENDS ${stamp})
  add_dependencies(${target} layers_${stamp_name})
endfunction()
