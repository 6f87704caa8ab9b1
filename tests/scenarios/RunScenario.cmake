# Plays one scenario script from an empty settings store. A comment line
# "# sphaera: ARGS" in the script adds ARGS to the game's command line (for
# settings that must be in place before the scene loads, e.g. --set LEVEL=5).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArgs.cmake)
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA} ${extra} --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (${rc}):\n${out}\n${err}")
endif()
