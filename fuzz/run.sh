#!/usr/bin/env bash
# Runs the map fuzzer for a while on a seed corpus of the shipped maps.
# usage: fuzz/run.sh BUILD_DIR SECONDS
#   BUILD_DIR  a build configured with -DSPHAERA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
# Exits non-zero when the fuzzer finds a crash, a hang or a leak; the input
# that caused it is left in BUILD_DIR/fuzz-artifacts/.
set -euo pipefail

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(dirname "$here")

cmake --build "$build" --target map_fuzz -j"$(nproc 2>/dev/null || echo 2)"
fuzzer="$build/fuzz/map_fuzz"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$src"/assets/MapData/*.json "$corpus"/
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# -timeout: seconds one input may take before it counts as a hang.
"$fuzzer" "$corpus" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len=16384 \
  -dict="$here/map.dict" \
  -artifact_prefix="$artifacts/" \
  -print_final_stats=1
