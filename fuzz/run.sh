#!/usr/bin/env bash
# Runs each fuzzer for a while on a seed corpus of the files we ship, plus the
# inputs kept in fuzz/corpus/<fuzzer>/ (every crash once found stays there).
# usage: fuzz/run.sh BUILD_DIR SECONDS [FUZZER...]
#   BUILD_DIR  a build configured with -DSPHAERA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
#   SECONDS    how long each fuzzer runs
#   FUZZER     map, course, follow_level, scenario, pref_setting, ads_settings or catalog
#              (default: all of them)
# Exits non-zero when a fuzzer finds a crash, a hang or a leak; the input that
# caused it is left in BUILD_DIR/fuzz-artifacts/<fuzzer>/.
set -euo pipefail

if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS [map|course|follow_level|scenario|pref_setting|ads_settings|catalog]..." >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(dirname "$here")
fuzzers=("$@")
[[ ${#fuzzers[@]} -gt 0 ]] || fuzzers=(map course follow_level scenario pref_setting ads_settings catalog)

# Copies the shipped inputs of one fuzzer into the corpus folder $2.
seed_corpus() {
  local name=$1 corpus=$2
  case $name in
    map) cp "$src"/assets/MapData/*.json "$corpus"/ ;;
    course) cp "$src"/assets/courses/*.json "$corpus"/ ;;
    follow_level) cp "$src"/assets/follow/*.json "$corpus"/ ;;
    scenario) cp "$src"/tests/scenarios/*.scn "$src"/tests/scenarios/failing/*.scn "$corpus"/ ;;
    pref_setting)
      # The settings the scenarios write and expect, as `--set` would take them.
      local n=0 key value
      while read -r _ _ key value; do
        printf '%s=%s' "$key" "$value" >"$corpus/scenario-pref-$((n++))"
      done < <(grep -hE '^(set|expect pref) ' "$src"/tests/scenarios/*.scn | sed 's/^set /set - /')
      ;;
    ads_settings)
      # The --ads settings the scenarios start with, and their ad lines as KEY=VALUE.
      local n=0 settings key value
      while read -r settings; do
        printf '%s' "$settings" >"$corpus/scenario-ads-$((n++))"
      done < <(grep -hoE -- '--ads [^ ]+' "$src"/tests/scenarios/*.scn "$src"/tests/scenarios/*.cmake | sed 's/^--ads //')
      while read -r _ key value; do
        printf '%s=%s' "$key" "$value" >"$corpus/scenario-ads-$((n++))"
      done < <(grep -hE '^ads ' "$src"/tests/scenarios/*.scn)
      printf 'fill=always' >"$corpus/scenario-ads-$((n++))"
      ;;
    catalog)
      # The translations we ship and the lookup tests' fixtures, compiled in both byte orders.
      local po
      for po in "$src"/po/*.po "$src"/tests/i18n/fixtures/*.po; do
        [[ -f $po ]] || continue
        msgfmt -o "$corpus/$(basename "$po" .po).mo" "$po"
        msgfmt --endianness=big -o "$corpus/$(basename "$po" .po)-be.mo" "$po"
      done
      printf 'nplurals=3; plural=(n%%10==1 && n%%100!=11 ? 0 : n%%10>=2 && n%%10<=4 && (n%%100<10 || n%%100>=20) ? 1 : 2);' \
        >"$corpus/plural-ru"
      ;;
    *) echo "$0: no fuzzer named '$name'" >&2; return 2 ;;
  esac
  if [[ -d $here/corpus/$name ]]; then cp "$here/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
}

targets=()
for name in "${fuzzers[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build" --target "${targets[@]}" -j"$(nproc 2>/dev/null || echo 2)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for name in "${fuzzers[@]}"; do
  corpus="$work/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seed_corpus "$name" "$corpus"
  dict=()
  [[ -f $here/$name.dict ]] && dict=(-dict="$here/$name.dict")
  echo "== $name: $seconds s on $(ls "$corpus" | wc -l) seed inputs"
  # -timeout: seconds one input may take before it counts as a hang.
  if ! "$build/fuzz/${name}_fuzz" "$corpus" \
      -max_total_time="$seconds" \
      -timeout=10 \
      -rss_limit_mb=2048 \
      -max_len=16384 \
      "${dict[@]}" \
      -artifact_prefix="$artifacts/" \
      -print_final_stats=1; then
    failed+=("$name")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzers that failed: ${failed[*]} (inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
