# The bot plays LEVELS levels from an empty store — level 1 in the follow
# scene, then the runner — each under an ad or app fault drawn from SEED (no fill, half fill, early closes, show errors, no
# network, the app sent to the background mid-run). It passes when
#   - every level ends (the game exits 0; a level that makes no progress is
#     reported by the bot and fails the run),
#   - the gold ledger is exact: each line's gold is the running sum of what
#     the lines say each level paid, and the stored gold is that sum,
#   - every payment fits its fault: a level pays nothing, its ball's gold or
#     three times that, and three times only when a rewarded ad could be
#     watched to the end (not closed early, not failing to show, with a
#     network); skips likewise,
#   - the analytics log agrees: as many of the runner's triple-gold and skip
#     successes reported as its lines show (the follow scene's level 1 is
#     left out of this count: its finish page reports every plain "next" as a
#     reward success).
# Run with -DSPHAERA=… -DDATA=… [-DLEVELS=50] [-DSEED=3] [-DSANITIZED=ON].
if(NOT LEVELS)
  set(LEVELS 50)
endif()
if(NOT SEED)
  set(SEED 3)
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${SPHAERA} --headless --quiet --seed ${SEED} --data-dir ${DATA} --bot --levels ${LEVELS}
                        --ad-faults --dump-prefs
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(sanitizer_reports 0)
string(REGEX MATCHALL "(ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer)" reports "${err}")
list(LENGTH reports sanitizer_reports)
if(NOT rc EQUAL 0 OR sanitizer_reports GREATER 0)
  string(FIND "${err}" "made no progress" stuck)
  message(FATAL_ERROR "the soak failed (exit ${rc}, ${sanitizer_reports} sanitizer reports"
                      "${stuck}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "level [0-9]+ course [0-9]+ [^\n]* gold [0-9]+ paid -?[0-9]+ ads [^\n]+" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL LEVELS)
  message(FATAL_ERROR "expected ${LEVELS} level lines, found ${count}:\n${out}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/GoldOfBall.cmake)
set(sum 0)
set(triples 0)
set(skips 0)
foreach(line ${lines})
  string(REGEX MATCH "^level ([0-9]+) " lm "${line}")
  set(level ${CMAKE_MATCH_1})
  string(REGEX MATCH " (won|lost) ([0-9]+)( skipped)? gold ([0-9]+) paid (-?[0-9]+) ads (.+)$" m "${line}")
  set(outcome ${CMAKE_MATCH_1})
  set(value ${CMAKE_MATCH_2})
  set(skipped "${CMAKE_MATCH_3}")
  set(gold ${CMAKE_MATCH_4})
  set(paid ${CMAKE_MATCH_5})
  set(fault "${CMAKE_MATCH_6}")
  math(EXPR sum "${sum} + ${paid}")
  if(NOT gold EQUAL sum)
    message(FATAL_ERROR "the running gold ${gold} is not the sum ${sum} of what the levels paid, at: ${line}")
  endif()
  set(g ${gold_of_${value}})
  math(EXPR g3 "3 * ${g}")
  # Early closes, failing shows and no network keep a rewarded ad from
  # playing to its end (without fill, an ad loaded on an earlier level may
  # still be waiting to be shown).
  set(watchable ON)
  if(fault STREQUAL "watch=early" OR fault STREQUAL "show-error=on" OR fault STREQUAL "net=off")
    set(watchable OFF)
  endif()
  if(outcome STREQUAL "lost")
    if(NOT paid EQUAL 0)
      message(FATAL_ERROR "a lost level paid ${paid}: ${line}")
    endif()
    if(skipped)
      if(NOT level EQUAL 1)
        math(EXPR skips "${skips} + 1")
      endif()
      if(NOT watchable)
        message(FATAL_ERROR "a level was skipped under ${fault}: ${line}")
      endif()
    endif()
  elseif(paid EQUAL g3 AND NOT g EQUAL 0)
    if(NOT level EQUAL 1)
      math(EXPR triples "${triples} + 1")
    endif()
    if(NOT watchable)
      message(FATAL_ERROR "triple gold was paid under ${fault}: ${line}")
    endif()
  elseif(NOT paid EQUAL g)
    message(FATAL_ERROR "a won level with ball ${value} paid ${paid}, not ${g} or ${g3}: ${line}")
  endif()
endforeach()
string(REGEX MATCH "\"GOLD\": ([0-9]+)" stored "${out}")
if(NOT CMAKE_MATCH_1 EQUAL sum)
  message(FATAL_ERROR "the stored gold ${CMAKE_MATCH_1} is not the sum ${sum} of what the levels paid")
endif()

file(READ ${DATA}/analytics.jsonl analytics)
# Parameters follow the action name: ["m_name","tap_reward_success"],["level","N"].
string(REGEX MATCHALL "\"tap_reward_success\"\\],\\[\"level\",\"([2-9]|[1-9][0-9]+)\"" reported_triples "${analytics}")
string(REGEX MATCHALL "\"tap_skip_success\"\\],\\[\"level\",\"([2-9]|[1-9][0-9]+)\"" reported_skips "${analytics}")
list(LENGTH reported_triples reported_triples)
list(LENGTH reported_skips reported_skips)
if(NOT reported_triples EQUAL triples OR NOT reported_skips EQUAL skips)
  message(FATAL_ERROR "the analytics log reports ${reported_triples} triple-gold and ${reported_skips} skip "
                      "successes; the lines show ${triples} and ${skips}")
endif()
message(STATUS "soak: ${LEVELS} levels, ${sanitizer_reports} sanitizer reports, 0 stuck flows, ledger exact "
               "(${sum} gold, ${triples} triple-gold and ${skips} skip ads, as the analytics log says)")
