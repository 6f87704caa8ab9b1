# web_test_filter(DIR OUT): the GoogleTest filter for a suite run under node.
# Left out are the cases that need what the browser build does not have: a
# window or a virtual display, child processes (fork, the game binary), and
# threads (a page gets them only with cross-origin isolation).
function(web_test_filter dir out)
  set(skip "")
  # Filled in per suite below; "*" alone when a whole suite needs a window.
  set(${out} "*${skip}" PARENT_SCOPE)
endfunction()
