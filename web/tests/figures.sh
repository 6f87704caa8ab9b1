#!/usr/bin/env bash
# The browser build's figures for the README: download size (gzipped), time
# to the first frame and frame rate in headless Chromium, and the bot's speed
# under node beside the desktop build's. Measurements only.
#   web/tests/figures.sh NATIVE_BINARY BUILD_WEB_DIR
set -euo pipefail
native=$1 web=$2
here=$(cd "$(dirname "$0")" && pwd)

gz() { gzip -9 -c "$1" | wc -c; }
total=0
for f in sphaera.wasm sphaera.js sphaera.data sphaera.html page.js; do
  raw=$(wc -c <"$web/page/$f") z=$(gz "$web/page/$f")
  total=$((total + z))
  printf '%-14s %9d bytes, %9d gzipped\n' "$f" "$raw" "$z"
done
printf 'download       %9s        %9d gzipped (%s MB)\n' '' "$total" "$(awk "BEGIN { printf \"%.2f\", $total / 1000000 }")"

# Best of three for each build: the machine is shared and noisy.
best() {
  local b=
  for _ in 1 2 3; do
    local d; d=$(mktemp -d)
    local t0 t1; t0=$(date +%s%N)
    "$@" --data-dir "$d" >/dev/null 2>&1
    t1=$(date +%s%N); rm -rf "$d"
    local t=$(((t1 - t0) / 1000000))  # ms
    if [[ -z $b ]] || ((t < b)); then b=$t; fi
  done
  echo "$b"
}
bot=(--headless --bot --levels 20 --seed 4 --bot-aim 3)
n=$(best "$native" "${bot[@]}")
w=$(best node "$web/app/sphaera-node.js" "${bot[@]}")
echo "bot, 20 levels: native $n ms, wasm under node $w ms, speed wasm/native $(awk "BEGIN { printf \"%.2f\", $n / $w }")"

echo "browser (390 x 844, SwiftShader): $(cd "$here/.." && node tests/frames.mjs "$web/page" 1 3)"
