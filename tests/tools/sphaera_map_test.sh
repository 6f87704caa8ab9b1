#!/usr/bin/env bash
# Drives sphaera-map through its commands: exit codes, what goes to which
# stream, the worked example's translation, every shipped map through check,
# a preview's PNG, generated maps (same seed, same bytes; they pass check)
# and a medium map proven inside its band by the game's bot.
# usage: sphaera_map_test.sh PATH/TO/sphaera-map SOURCE_DIR PATH/TO/sphaera
set -u
tool=$(realpath "$1")
src=$2
game=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cat >"$work/good.json" <<'JSON'
{"data": [{"tag": "start"}, {"tag": "road", "balls": [{"tag": 4, "x": 2, "y": 5}]}, {"tag": "finish", "offset": 1}]}
JSON
cat >"$work/bad.json" <<'JSON'
{"data": [{"tag": "start"}, {"tag": "pipe", "count": 2, "x": 0, "size": 1}]}
JSON
printf '{"data": [\n  {"tag": "start"},,\n]}\n' >"$work/broken.json"

# run NAME EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGS...
# Patterns are extended regular expressions; "^$" means the stream must be empty.
run() {
  local name=$1 want=$2 out_re=$3 err_re=$4
  shift 5
  local status=0
  (cd "$work" && "$tool" "$@") >"$work/out" 2>"$work/err" || status=$?
  local ok=1
  [[ $status -eq $want ]] || ok=0
  if [[ $out_re == '^$' ]]; then [[ ! -s $work/out ]] || ok=0; else grep -Eq -- "$out_re" "$work/out" || ok=0; fi
  if [[ $err_re == '^$' ]]; then [[ ! -s $work/err ]] || ok=0; else grep -Eq -- "$err_re" "$work/err" || ok=0; fi
  if ((ok)); then
    echo "ok   $name"
  else
    echo "FAIL $name: status $status (want $want)"
    sed 's/^/     out: /' "$work/out" | head -5
    sed 's/^/     err: /' "$work/err" | head -5
    failures=$((failures + 1))
  fi
}

run help                 0 'usage: sphaera-map check' '^$'          -- --help
run check_help           0 'Exit status'              '^$'          -- check --help
run translate_help       0 'course description'       '^$'          -- translate --help
run no_command           2 '^$'                       'usage:'      --
run unknown_command      2 '^$'                       'unknown command'  -- verify good.json
run check_without_files  2 '^$'                       'no file'     -- check
run check_unknown_option 2 '^$'                       'unknown option'   -- check --strict good.json
run translate_two_files  2 '^$'                       'exactly one' -- translate good.json bad.json
run check_good           0 '^$'                       '^$'          -- check good.json
run check_some_bad       1 '^bad\.json: segment 1 \("pipe"\): "w": missing' '^$' -- check good.json bad.json missing.json
run check_missing        1 '^missing\.json: no such file$' '^$'      -- check missing.json
run check_syntax         1 '^broken\.json: line 2, column 20: syntax error' '^$' -- check broken.json
run translate_bad        1 '^$'                       '^bad\.json: segment 1' -- translate bad.json
run translate_good       0 '"name": "customPath"'     '^$'          -- translate good.json

run preview_help         0 'PNG picture'              '^$'          -- preview --help
run preview_one_file     2 '^$'                       'one map file' -- preview good.json
run preview_bad_width    2 '^$'                       'whole number' -- preview good.json out.png --width 12
run preview_bad_map      1 '^bad\.json: segment 1 \("pipe"\): "w": missing' '^$' -- preview bad.json bad.png
run preview_unwritable   1 '^$'                       'cannot write' -- preview good.json /nonexistent-dir/x.png
[[ ! -e $work/bad.png ]] || { echo "FAIL preview_bad_map wrote a picture"; failures=$((failures + 1)); }

# A shipped map's preview: a PNG of the width asked for (the IHDR width is
# bytes 16-19 of the file), as tall as the course.
run preview_shipped      0 '^course\.png: 200 x [0-9]+ pixels$' '^$' -- preview "$src/assets/MapData/9.json" course.png --width 200
signature=$(od -An -tx1 -N8 "$work/course.png" | tr -d ' \n')
width=$(od -An -tu1 -j16 -N4 "$work/course.png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
if [[ $signature == 89504e470d0a1a0a && $width == 200 ]]; then
  echo "ok   preview_png_width"
else
  echo "FAIL preview_png_width: signature $signature, width $width"
  failures=$((failures + 1))
fi

run generate_help        0 'byte for byte'            '^$'          -- generate --help
run generate_no_seed     2 '^$'                       'seed is needed' -- generate --difficulty easy g.json
run generate_bad_level   2 '^$'                       'easy, medium or hard' -- generate --seed 1 --difficulty extreme g.json
run generate_bad_length  2 '^$'                       'length must be' -- generate --seed 1 --difficulty easy --length 5 g.json
run generate_no_game     2 '^$'                       'no game binary' -- generate --seed 1 --difficulty easy --prove 3 --game /nonexistent/sphaera g.json
run generate_medium      0 '^g1\.json: medium, 12 road pieces, clean line to 512$' '^$' -- generate --seed 1 --difficulty medium g1.json
run generate_again       0 'clean line to 512'        '^$'          -- generate --seed 1 --difficulty medium g1again.json
run generate_other_seed  0 'clean line to 512'        '^$'          -- generate --seed 2 --difficulty medium g2.json
run generate_hard_long   0 'hard, 30 road pieces'     '^$'          -- generate --seed 9 --difficulty hard --length 30 g3.json
if cmp -s "$work/g1.json" "$work/g1again.json" && ! cmp -s "$work/g1.json" "$work/g2.json"; then
  echo "ok   generate_deterministic"
else
  echo "FAIL generate_deterministic: the same seed gave different files, or two seeds the same"
  failures=$((failures + 1))
fi
run generated_maps_check 0 '^$'                       '^$'          -- check g1.json g2.json g3.json

# Proven by the game's bot: a medium map whose win rate lies in 60 ... 90 %.
run generate_proven      0 'win rate inside 60 to 90 %' '^$'        -- generate --seed 3 --difficulty medium --prove 20 --game "$game" gp.json
rate=$(grep -Eo 'won [0-9]+ of 20' "$work/out" | tail -1 | awk '{print $2 * 5}')
if [[ -n $rate ]] && ((rate >= 60 && rate <= 90)); then
  echo "ok   generate_proven_rate ($rate %)"
else
  echo "FAIL generate_proven_rate: '$rate'"
  failures=$((failures + 1))
fi
run proven_map_checks    0 '^$'                       '^$'          -- check gp.json

# The worked example, exactly as the builder will read it.
expected='{"name":"customPath","road":{"name":"PathCube","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[{"transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[32,32,32]}},{"transform":{"position":[0,0,14.75],"rotation":[0,0,0],"scale":[32,32,32]}}]},"thorn":{"name":"Obstacles","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[]},"ball":{"name":"EnemyList","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[{"transform":{"position":[2.0,3.285496,12.375],"rotation":[35.0,0,0],"scale":[1.2,1.2,1.2]},"tag":4}]},"roll":{"name":"rolls","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[]},"track":{"name":"tracks","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[]},"bridge":{"name":"Pipes","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[]},"canyon":{"name":"Pipes","transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[]},"finish":{"name":"FinishArea","transform":{"position":[0,2.46,36.875],"rotation":[0,0,0],"scale":[1,1,1]},"children":[{"transform":{"position":[0,0,29.5],"rotation":[0,0,0],"scale":[32,32,32]}},{"transform":{"position":[0,0,44.25],"rotation":[0,0,0],"scale":[32,32,32]}},{"transform":{"position":[0,0,59.0],"rotation":[0,0,0],"scale":[32,32,32]}},{"transform":{"position":[0,0,73.75],"rotation":[0,0,0],"scale":[32,32,32]}},{"transform":{"position":[0,0,88.5],"rotation":[0,0,0],"scale":[32,32,32]}}],"tag":"FinishParent"},"way":{"name":"wayPoints","transform":{"position":[0,2,0],"rotation":[0,0,0],"scale":[1,1,1]},"children":[{"transform":{"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1]}},{"transform":{"position":[0,0,44.25],"rotation":[0,0,0],"scale":[1,1,1]}},{"transform":{"position":[0,0,73.75],"rotation":[0,0,0],"scale":[1,1,1]}},{"transform":{"position":[0,0,132.75],"rotation":[0,0,0],"scale":[1,1,1]}}]}}'
actual=$(cd "$work" && "$tool" translate good.json | tr -d ' \n')
if [[ $actual == "$expected" ]]; then
  echo "ok   translate_worked_example"
else
  echo "FAIL translate_worked_example: got $actual"
  failures=$((failures + 1))
fi

# Every map the game ships passes the check.
shopt -s nullglob
maps=("$src"/assets/MapData/*.json)
if ((${#maps[@]} == 0)); then
  echo "FAIL shipped_maps: none found under $src/assets/MapData"
  failures=$((failures + 1))
elif "$tool" check "${maps[@]}"; then
  echo "ok   shipped_maps (${#maps[@]} files)"
else
  echo "FAIL shipped_maps"
  failures=$((failures + 1))
fi

exit $((failures > 0))
