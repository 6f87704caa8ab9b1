# The last course (index 8 + number of map resources − 1) won by the bot: the
# next level goes back to course index 0. The bot is seeded, so the run is
# the same every time.
file(GLOB maps "${ASSETS}/MapData/*.json")
list(LENGTH maps map_files)
math(EXPR last "8 + ${map_files} - 1")
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 7 --data-dir ${DATA}
                        --set PATHCREATORID=${last} --set LEVEL=3 --bot --levels 1 --dump-prefs
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot run failed (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "level 3 course ${last} won" won)
if(won EQUAL -1)
  message(FATAL_ERROR "the bot did not win course ${last}, so the wrap was not reached:\n${out}")
endif()
foreach(want "\"PATHCREATORID\": 0," "\"LEVEL\": 4,")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "after winning the last course the settings lack ${want}:\n${out}")
  endif()
endforeach()
