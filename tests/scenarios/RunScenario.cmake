# Plays one scenario script from an empty settings store. A comment line
# "# sphaera: ARGS" in the script adds ARGS to the game's command line (for
# settings that must be in place before the scene loads, e.g. --set LEVEL=5).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(STRINGS ${SCRIPT} arg_lines REGEX "^# sphaera: ")
set(extra)
foreach(line ${arg_lines})
  string(REGEX REPLACE "^# sphaera: " "" args "${line}")
  separate_arguments(args UNIX_COMMAND "${args}")
  list(APPEND extra ${args})
endforeach()
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA} ${extra} --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (${rc}):\n${out}\n${err}")
endif()
