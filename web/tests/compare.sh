#!/usr/bin/env bash
# The browser build's game under node against the desktop build: the bot (20
# levels, final poses and settings) and every scenario script (its log and
# the settings it leaves), each from an empty settings store with the same
# seed, must print the same lines, log the same lines and end with the same
# exit code.
#   web/tests/compare.sh NATIVE_BINARY NODE_PROGRAM.js
set -uo pipefail
native=$(realpath "$1") wasm=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Node has no browser language list; the desktop build reads the locale's
# variables. Both start in English unless a script asks for --lang.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

# Arguments of a scenario script's "# sphaera: ARGS" lines.
script_args() { sed -n 's/^# sphaera: //p' "$1" | tr '\n' ' '; }

# compare NAME ARGS...: runs both builds, each in a data folder of its own.
compare() {
  local name=$1; shift
  local d=$work/$name
  mkdir -p "$d/native/data" "$d/wasm/data"
  # Each in a folder of its own with the same relative data folder, so the
  # lines that name it read the same.
  (cd "$d/native" && "$native" "$@" --data-dir data >../native.out 2>../native.err; echo $? >../native.rc)
  (cd "$d/wasm" && node "$wasm" "$@" --data-dir data >../wasm.out 2>../wasm.err; echo $? >../wasm.rc)
  if ! cmp -s "$d/native.rc" "$d/wasm.rc"; then
    echo "DIFFERENT $name: exit code $(cat "$d/native.rc") native, $(cat "$d/wasm.rc") wasm"; tail -5 "$d/wasm.err"
  elif ! cmp -s "$d/native.out" "$d/wasm.out"; then
    echo "DIFFERENT $name:"; diff "$d/native.out" "$d/wasm.out" | head -20
  elif ! cmp -s "$d/native.err" "$d/wasm.err"; then
    echo "DIFFERENT $name (log):"; diff "$d/native.err" "$d/wasm.err" | head -20
  elif ! [[ -s $d/native.out ]]; then
    echo "DIFFERENT $name: the desktop build printed nothing"
  else
    echo "same $name ($(wc -l <"$d/native.out") lines, $(wc -l <"$d/native.err") log lines)"
  fi
}
export -f compare
export native wasm work

{
  echo "bot --headless --bot --levels 20 --seed 4 --bot-aim 3 --dump-poses --dump-prefs"
  echo "bot_runner --headless --bot --levels 5 --seed 9 --scene MainScene --dump-poses"
  for s in "$root"/tests/scenarios/*.scn "$root"/tests/scenarios/failing/*.scn; do
    echo "scenario.$(basename "$s" .scn) --headless --seed 7 --dump-prefs $(script_args "$s") --script $s"
  done
} >"$work/cases"

xargs -P "$jobs" -L 1 bash -c 'compare "$@"' _ <"$work/cases" | sort >"$work/results"
cat "$work/results"
same=$(grep -c '^same ' "$work/results")
different=$(grep -c '^DIFFERENT ' "$work/results")
echo "web compare: $same passed, $different failed"
((different == 0 && same > 0))
