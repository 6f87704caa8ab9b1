# A sweep run's script plays the same run again: the run itself and its
# script, each from an empty store, end alike (exit 0) and store the same
# settings. Run with -DSPHAERA=… -DDATA=… -DCASE=FLOW/FAULT/FRAME -DARGS=…
separate_arguments(args UNIX_COMMAND "${ARGS}")
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA}/run ${DATA}/replay)
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA}/run ${args} --sweep-case ${CASE}
                        --sweep-script ${DATA}/case.scn --dump-prefs
                RESULT_VARIABLE rc OUTPUT_VARIABLE run ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sweep run ${CASE} failed (${rc}):\n${run}\n${err}")
endif()
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA}/replay ${args} --script ${DATA}/case.scn
                        --dump-prefs
                RESULT_VARIABLE rc OUTPUT_VARIABLE replay ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(READ ${DATA}/case.scn script)
  message(FATAL_ERROR "the script of ${CASE} failed (${rc}):\n${replay}\n${err}\n${script}")
endif()
string(REGEX REPLACE "^.*sweep-run [^\n]*\n" "" run "${run}")
if(NOT run STREQUAL replay)
  message(FATAL_ERROR "the run and its script stored different settings:\n${run}\n---\n${replay}")
endif()
