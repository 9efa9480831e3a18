# cmake -DBIN=<morph-runner> -DWORK=<dir> -DARGS=<list> -DCHECK=best|idle -P RunCheck.cmake
# Runs the binary headless with a fresh data folder and a report file, then
# checks the report's keys and what the run did.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(report ${WORK}/report.json)
execute_process(
  COMMAND ${BIN} --headless ${ARGS} --data-dir ${WORK}/data --report ${report}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 800)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "morph-runner ${ARGS} exited with '${rc}'\n${out}\n${err}")
endif()
if(NOT EXISTS ${report})
  message(FATAL_ERROR "no report written to ${report}")
endif()
file(READ ${report} json)
message(STATUS "report:\n${json}")

set(keys version seed mode frames sim_seconds wall_seconds
  "levels started" "levels finished" "levels reward_finished" "levels restarted"
  level_now falls revives "walls passed_clean" "walls hit" "walls exploded" special_states
  "coins balance" "coins picked" "coins paid_out" "coins spent" diamonds_picked chase_caught
  "prize_machine shows" "prize_machine draws" "prize_machine top_prizes"
  "skins unlocked" "skins selected" panels_shown
  "ads banner requests" "ads banner impressions" "ads interstitial requests" "ads interstitial impressions"
  "ads reward requests" "ads reward impressions" "ads rewards_granted" "ads load_timeouts"
  sounds_played analytics_lines "frame_ms median" "frame_ms p99" "frame_ms max"
  "frame_ms gameplay frames" "frame_ms gameplay median" "frame_ms gameplay p99" "frame_ms gameplay max"
  "frame_ms menu frames" "frame_ms menu median" "frame_ms menu p99" "frame_ms menu max"
  "level_build_ms median" "level_build_ms max" peak_rss_mb)
foreach(key IN LISTS keys)
  string(REPLACE " " ";" path "${key}")
  string(JSON value ERROR_VARIABLE bad GET "${json}" ${path})
  if(bad)
    message(FATAL_ERROR "the report has no '${key}': ${bad}")
  endif()
endforeach()
string(JSON top LENGTH "${json}")
if(NOT top EQUAL 24)
  message(FATAL_ERROR "the report has ${top} top-level keys, not 24")
endif()

macro(get var)
  string(REPLACE " " ";" path "${ARGN}")
  string(JSON ${var} GET "${json}" ${path})
endmacro()
macro(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "expected ${what}")
  endif()
endmacro()

get(mode mode)
get(frames frames)
get(started levels started)
get(finished levels finished)
get(restarted levels restarted)
get(falls falls)
get(clean walls passed_clean)
get(hit walls hit)
expect("frames to have run (${frames})" frames GREATER 0)
expect("a level to have begun (${started})" started GREATER 0)
# Every timed frame (all but the first) is either a gameplay or a menu frame.
get(playFrames frame_ms gameplay frames)
get(menuFrames frame_ms menu frames)
math(EXPR timed "${frames} - 1")
math(EXPR split "${playFrames} + ${menuFrames}")
expect("gameplay and menu frames (${split}) to add up to the timed frames (${timed})" split EQUAL timed)

# Each sound fires where its event does: as often as the report counts it.
foreach(pair "wall_pass;walls passed_clean" "wall_hit;walls hit" "wall_explode;walls exploded"
        "level_complete;levels finished" "fall;falls" "revive;revives" "diamond;diamonds_picked"
        "chase_caught;chase_caught" "special_start;special_states" "coin;coins picked")
  list(GET pair 0 sound)
  list(GET pair 1 counted)
  get(played sounds_played ${sound})
  get(times ${counted})
  expect("${sound} played as often as ${counted} (${played} and ${times})" played EQUAL times)
endforeach()
get(music sounds_played music)
expect("the music started once, got ${music}" music EQUAL 1)
get(taps sounds_played button_tap)
expect("a button tap to sound (${taps})" taps GREATER 0)

if(CHECK STREQUAL "best")
  expect("mode best, got ${mode}" mode STREQUAL "best")
  expect("3 levels finished, got ${finished}" finished GREATER_EQUAL 3)
  expect("no fall, got ${falls}" falls EQUAL 0)
  expect("no wall hit, got ${hit}" hit EQUAL 0)
  expect("walls passed cleanly, got ${clean}" clean GREATER 0)
  get(stretches sounds_played stretch)
  expect("the body's shape to sound, got ${stretches}" stretches GREATER 0)
  expect("most frames in play, got ${playFrames} of ${timed}" playFrames GREATER menuFrames)
elseif(CHECK STREQUAL "idle")
  expect("mode idle, got ${mode}" mode STREQUAL "idle")
  expect("a fall, got ${falls}" falls GREATER 0)
  expect("a restart, got ${restarted}" restarted GREATER 0)
else()
  message(FATAL_ERROR "CHECK must be best or idle")
endif()
