# From an empty store started in the second scene, the bot plays two levels:
# the second scene's level, won, then level 2 on course 1 in the runner it
# hands over to; the gold of the two lines adds up.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 5 --data-dir ${DATA} --scene SecondScene --bot --levels 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot run failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "scene [A-Za-z]+ level [0-9]+ course [0-9]+ [^\n]* gold [0-9]+ paid -?[0-9]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected 2 level lines, found ${count}:\n${out}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
if(NOT first MATCHES "^scene SecondScene level 1 course 0 won [0-9]+ gold 0 paid 0$")
  message(FATAL_ERROR "the second scene's level was not won (or it paid): ${first}\n${out}")
endif()
if(NOT second MATCHES "^scene MainScene level 2 course 1 ")
  message(FATAL_ERROR "the runner did not take over on level 2, course 1: ${second}\n${out}")
endif()
