# The bot plays one level twice, each time from an empty store with the same
# seed; the printed result, the final poses and the settings must match.
# EXTRA: more arguments for the game (a list), e.g. --scene;MainScene.
foreach(run a b)
  file(REMOVE_RECURSE ${DATA}-${run})
  file(MAKE_DIRECTORY ${DATA}-${run})
  execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 42 --data-dir ${DATA}-${run}
                          ${EXTRA} --bot --levels 1 --dump-poses --dump-prefs
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "bot run ${run} failed (${rc}):\n${out_${run}}\n${err}")
  endif()
endforeach()
# Analytics lines carry wall-clock stamps; everything printed must match.
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "two runs with the same seed differ:\n--- first\n${out_a}\n--- second\n${out_b}")
endif()
string(FIND "${out_a}" "\"LEVEL\"" has_level)
if(has_level EQUAL -1)
  message(FATAL_ERROR "the settings dump is missing:\n${out_a}")
endif()
