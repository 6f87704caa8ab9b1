#!/usr/bin/env bash
# One gallery script replayed and each of its shots compared with the picture
# committed in docs/gallery (CTest's gallery.NAME).
#
#   tests/gallery/compare.sh SPHAERA GALLERY_DIFF SCRIPT.scn OUT_DIR TOLERANCE SHARE
#
# The new pictures stay in OUT_DIR, beside a NAME-diff.png for each one that
# differs. Exits 77 (skipped) when no window can be opened.
set -uo pipefail
sphaera=$1 diff=$2 script=$3 out=$4 tolerance=$5 share=$6
root=$(cd "$(dirname "$0")/../.." && pwd)
name=$(basename "$script" .scn)
rm -rf "$out"
mkdir -p "$out"
"$root/tests/gallery/play.sh" "$sphaera" "$script" "$out"
rc=$?
if ((rc == 77)); then exit 77; fi
if ((rc != 0)); then
  echo "gallery.$name: the script $script failed (exit $rc) before its pictures could be compared" >&2
  exit 1
fi

shots=$(sed -nE 's/^[[:space:]]*shot[[:space:]]+([^[:space:]]+).*/\1/p' "$script")
if [[ -z "$shots" ]]; then
  echo "gallery.$name: $script shoots no picture" >&2
  exit 1
fi
failed=()
for shot in $shots; do
  committed="$root/docs/gallery/$shot"
  if [[ ! -f "$committed" ]]; then
    echo "$out/$shot has no committed picture docs/gallery/$shot"
    failed+=("$shot")
    continue
  fi
  "$diff" "$committed" "$out/$shot" "$out/${shot%.png}-diff.png" "$tolerance" "$share" || failed+=("$shot")
done
if ((${#failed[@]} > 0)); then
  echo "gallery.$name: ${#failed[@]} of $(wc -w <<<"$shots") shots differ from docs/gallery (${failed[*]}); the new" \
       "pictures and the differences in red are in $out." >&2
  echo "If the new look is meant, run  scripts/gallery $name  and commit docs/gallery/ with the change." >&2
  exit 1
fi
