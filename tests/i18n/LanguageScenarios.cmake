# The language switch, the stored choice and --lang, through the game binary
# with the fixture catalogues in a "locale" folder beside its assets. The
# environment is pinned for each run, so the machine's own locale plays no part.
set(root ${WORK})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/locale ${root}/data)
file(CREATE_LINK ${ASSETS} ${root}/assets SYMBOLIC)
foreach(lang fr ja ru)
  file(COPY ${FIXTURES}/${lang}.mo DESTINATION ${root}/locale)
endforeach()
function(play script env)
  set(SCRIPT ${script})
  include(${SCENARIOS}/ScriptArgs.cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES ${env}
                          ${SPHAERA} --headless --quiet --seed 7 --data-dir ${root}/data --assets ${root}/assets
                          ${extra} --script ${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()
play(${HERE}/language_switch.scn LANG=C.UTF-8)
play(${HERE}/language_stored.scn LANG=ja_JP.UTF-8)
play(${HERE}/language_override.scn LANG=fr_FR.UTF-8)
