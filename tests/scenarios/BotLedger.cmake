# The bot plays 50 levels against an ad network that fills half its loads and
# a user who closes ads early: every level ends, and the gold ledger is exact
# (the final stored gold is the sum of what the printed lines say each level
# paid, and each line's gold is the running total).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed 11 --data-dir ${DATA} --set LEVEL=2
                        --ads fill=0.5,watch=early,latency=1,length=2 --bot --levels 50 --dump-prefs
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot run failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "level [0-9]+ course [0-9]+ [^\n]* gold [0-9]+ paid -?[0-9]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 50)
  message(FATAL_ERROR "expected 50 level lines, found ${count}:\n${out}")
endif()
set(sum 0)
foreach(line ${lines})
  string(REGEX REPLACE ".* gold ([0-9]+) paid (-?[0-9]+)$" "\\1;\\2" gp "${line}")
  list(GET gp 0 gold)
  list(GET gp 1 paid)
  math(EXPR sum "${sum} + ${paid}")
  if(NOT gold EQUAL sum)
    message(FATAL_ERROR "the running gold ${gold} is not the sum ${sum} of what the levels paid, at: ${line}\n${out}")
  endif()
endforeach()
string(REGEX MATCH "\"GOLD\": ([0-9]+)" stored "${out}")
if(NOT CMAKE_MATCH_1 EQUAL sum)
  message(FATAL_ERROR "the stored gold ${CMAKE_MATCH_1} is not the sum ${sum} of what the levels paid:\n${out}")
endif()
# Early closes earn nothing: no level may pay the triple.
foreach(line ${lines})
  if(line MATCHES "skipped")
    message(FATAL_ERROR "a skip was paid for by an ad closed early: ${line}")
  endif()
endforeach()
message(STATUS "50 levels, ${sum} gold paid, ledger exact")
