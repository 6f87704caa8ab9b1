# The first-level experiment through the binary, each run from the store the
# one before it left:
#   - a fresh install told "second" meets the runner's start screen, plays
#     the second scene and goes on in the runner on level 2, course 1;
#   - started again without the override, it keeps "second" (the runner, level 3);
#   - a fresh install by default plays the follow level; with the whole share
#     drawn into "second", the second scene;
#   - every analytics line carries the install's variant as a user property;
#   - an override that does not read stops the game with exit 2 and a reason.
function(run_game data want_rc)
  execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 5 --data-dir ${data} ${ARGN} --dump-prefs
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, not ${want_rc}:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_lines out)
  string(REGEX MATCHALL "scene [A-Za-z]+ level [0-9]+ course [0-9]+ [^\n]*" lines "${out}")
  list(LENGTH lines count)
  list(LENGTH ARGN want)
  if(NOT count EQUAL want)
    message(FATAL_ERROR "expected ${want} level lines, found ${count}:\n${out}")
  endif()
  foreach(i RANGE 1 ${want})
    math(EXPR k "${i} - 1")
    list(GET lines ${k} line)
    list(GET ARGN ${k} pattern)
    if(NOT line MATCHES "^${pattern}")
      message(FATAL_ERROR "level line ${i} is '${line}', expected it to start '${pattern}':\n${out}")
    endif()
  endforeach()
endfunction()

function(expect_variant data variant out)
  if(NOT out MATCHES "\"first_level\": \"${variant}\"")
    message(FATAL_ERROR "the store does not keep first_level ${variant}:\n${out}")
  endif()
  file(STRINGS ${data}/analytics.jsonl events)
  list(LENGTH events count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no analytics line in ${data}")
  endif()
  foreach(e ${events})
    # The user's properties in name order: the variant, then the language.
    string(FIND "${e}" "\"user\":{\"first_level\":\"${variant}\",\"language\":\"" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "an analytics line lacks the user property first_level=${variant}: ${e}")
    endif()
  endforeach()
endfunction()

foreach(d second follow share bad)
  file(REMOVE_RECURSE ${DATA}-${d})
  file(MAKE_DIRECTORY ${DATA}-${d})
endforeach()

run_game(${DATA}-second 0 --bot --levels 2 --set first_level=second)
expect_lines("${out}" "scene SecondScene level 1 course 0 won " "scene MainScene level 2 course 1 ")
expect_variant(${DATA}-second second "${out}")
run_game(${DATA}-second 0 --bot --levels 1)
expect_lines("${out}" "scene MainScene level 3 course 2 ")
expect_variant(${DATA}-second second "${out}")

run_game(${DATA}-follow 0 --bot --levels 1)
expect_lines("${out}" "scene FollowScene level 1 course 0 ")
expect_variant(${DATA}-follow follow "${out}")

run_game(${DATA}-share 0 --bot --levels 1 --set first_level_second_share=1)
expect_lines("${out}" "scene SecondScene level 1 course 0 ")
expect_variant(${DATA}-share second "${out}")

run_game(${DATA}-bad 2 --bot --levels 1 --set first_level=sideways)
if(NOT err MATCHES "first_level\" must be follow or second, not 'sideways'")
  message(FATAL_ERROR "a bad override gave no clear reason:\n${err}")
endif()
