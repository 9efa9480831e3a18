# Layering. Each room may include its own headers and those of the rooms
# listed for it, and nothing else: the lists are the arrows the code has, so a
# new include that points up or sideways fails the build. A list entry is a
# path prefix ("engine" is every engine room, "ui" both ui/hud and ui/screens).
#
# The engine, bottom to top: math, core; then rooms that stand side by side
# and only use what is below them.
set(MR_ALLOW_engine/math "")
set(MR_ALLOW_engine/core "engine/math")
set(MR_ALLOW_engine/tween "engine/core;engine/math")
set(MR_ALLOW_engine/physics "engine/core;engine/math")
set(MR_ALLOW_engine/physics2d "engine/core;engine/math")
set(MR_ALLOW_engine/input "engine/core;engine/math")
set(MR_ALLOW_engine/render "engine/core;engine/math")
set(MR_ALLOW_engine/prefs "engine/core;engine/math")
set(MR_ALLOW_engine/audio "engine/core;engine/math")
set(MR_ALLOW_engine/ui "engine/render;engine/input;engine/tween;engine/core;engine/math")
set(MR_ALLOW_engine/platform "engine/render;engine/input;engine/core;engine/math")
# The host SDKs' stand-ins: under the game, beside the engine's upper rooms.
set(MR_ALLOW_sdk "engine/render;engine/input;engine/core;engine/math")
# The game, bottom to top: ads, game (the controller, player data, the panel
# switch), track, ui/hud, world, ui/screens; scenes build it all and app runs it.
set(MR_ALLOW_ads "engine;sdk")
set(MR_ALLOW_game "engine;ads")
set(MR_ALLOW_track "engine;game")
# The HUD sits low on purpose: it includes only the engine, ads and game, so
# the body (energy, progress) and the screens (the back key) may call it.
set(MR_ALLOW_ui/hud "engine;ads;game")
set(MR_ALLOW_world "engine;sdk;game;track;ui/hud")
set(MR_ALLOW_ui/screens "engine;ads;game;world;ui/hud")
set(MR_ALLOW_scenes "engine;ads;game;track;world;ui")
set(MR_ALLOW_app "engine;sdk;ads;game;world;scenes")

# The game folders' known calls against that order, the only ones allowed:
# "<file>:<included path prefix>", each with its reason.
set(MR_EXCEPT_game
  # The controller begins and ends each level on the track, its camera and its substances.
  "game/GameController.cpp:track/"
  # The controller starts, revives and stops the body and the chase characters, and pays out effects.
  "game/GameController.cpp:world/"
  # The controller tells the HUD of new energy and of the special state.
  "game/GameController.cpp:ui/hud/MainPanel.h")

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

# mr_game_sources(<room> <sources>...): a game folder's sources go into game_lib.
function(mr_game_sources room)
  target_sources(game_lib PRIVATE ${ARGN})
  mr_check_layers(game_lib ${room})
endfunction()

# Checks the quoted includes of a room's files whenever they change.
function(mr_check_layers target room)
  mr_check_listed(${room})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${room}/*.h ${PROJECT_SOURCE_DIR}/${room}/*.cpp)
  string(REPLACE "/" "_" stamp_name "${room}")
  set(stamp ${CMAKE_BINARY_DIR}/layers/${stamp_name}.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DALLOWED=${MR_ALLOW_${room}}" "-DEXCEPT=${MR_EXCEPT_${room}}"
            -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking include directions of ${room}" VERBATIM)
  add_custom_target(layers_${stamp_name} DEPENDS ${stamp})
  add_dependencies(${target} layers_${stamp_name})
endfunction()

# Every source file of a room is named in its CMakeLists: one left off would
# quietly not be built.
function(mr_check_listed room)
  file(READ ${PROJECT_SOURCE_DIR}/${room}/CMakeLists.txt listing)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${room} ${PROJECT_SOURCE_DIR}/${room}/*.cpp)
  foreach(f IN LISTS found)
    string(REPLACE "." "\\." pattern "${f}")
    if(NOT listing MATCHES "(^|[ \t\n(])${pattern}([ \t\n)]|$)")
      message(FATAL_ERROR "${room}/${f} is not listed in ${room}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
