# One language's catalogue, as a CTest entry: msgfmt --check --statistics
# finds nothing untranslated or fuzzy, msgcmp finds every id of the template
# translated, and po/check.py finds every placeholder kept and no extra line.
# cmake -DPO=po/de.po -DPOT=po/sphaera.pot -DPYTHON=python3 -DCHECK=po/check.py -P CheckCatalogue.cmake
set(failed FALSE)
execute_process(COMMAND msgfmt --check --statistics -o /dev/null ${PO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^[0-9]+ translated messages?\\.\n$")
  message("${PO}: msgfmt --check --statistics: not every message translated and checked")
  set(failed TRUE)
endif()
if(POT AND EXISTS ${POT})
  execute_process(COMMAND msgcmp ${PO} ${POT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message("${out}${PO}: behind the template; refresh it with: msgmerge --update ${PO} ${POT}")
    set(failed TRUE)
  endif()
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} ${PO} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message("${out}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "${PO}: catalogue not ready to ship")
endif()
