# A script whose line fails must make the game exit 1 and name the line and
# what it found.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArgs.cmake)
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA} ${extra} --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a failing scenario exited with '${rc}', not 1:\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the failure does not say '${EXPECT}':\n${out}\n${err}")
endif()
