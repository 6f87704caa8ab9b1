# Reads the script's "# sphaera: ARGS" comment lines into `extra`: arguments
# the game needs before the scene loads (e.g. --set LEVEL=5, --scene MainScene).
file(STRINGS ${SCRIPT} arg_lines REGEX "^# sphaera: ")
set(extra)
foreach(line ${arg_lines})
  string(REGEX REPLACE "^# sphaera: " "" args "${line}")
  separate_arguments(args UNIX_COMMAND "${args}")
  list(APPEND extra ${args})
endforeach()
