#!/usr/bin/env bash
# Plays one gallery script in a 720 × 1280 window, from an empty settings
# store, into a folder: the script's `shot FILE.png` lines write there.
#
#   tests/gallery/play.sh SPHAERA SCRIPT.scn OUT_DIR [GAME_ARGS...]
#
# A comment line "# sphaera: ARGS" adds ARGS to the game's command line.
# Only the frames shot are drawn (--shots-only): the pictures are the same
# pixels as with every frame drawn, in a second instead of minutes.
# The window opens on a virtual display of its own (Xvfb, Mesa's software
# renderer) whenever Xvfb is installed, so the pictures are the same pixels
# whatever graphics the machine has; without Xvfb it opens on $DISPLAY (still with Mesa's
# software renderer). Exits 77 when there is neither.
set -euo pipefail
sphaera=$1 script=$2 out=$3
shift 3
mkdir -p "$out"
out=$(cd "$out" && pwd)
[[ "$sphaera" == /* ]] || sphaera=$(pwd)/$sphaera
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")

extra=()
while IFS= read -r line; do
  read -r -a words <<<"${line#\# sphaera: }"
  extra+=("${words[@]}")
done < <(grep -E '^# sphaera: ' "$script" || true)

data=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

export SDL_AUDIODRIVER=dummy
if command -v Xvfb >/dev/null 2>&1; then
  # Xvfb picks a free display number itself and writes it to fd 3: two
  # scripts started at once never race for the same number.
  Xvfb -displayfd 3 -screen 0 1920x1920x24 -nolisten tcp 3>"$data/display" 2>"$data/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do  # up to 30 s on a loaded machine
    [[ -s "$data/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$data/display" ]]; then
    echo "gallery: the virtual display did not start:" >&2
    cat "$data/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$data/display")" LIBGL_ALWAYS_SOFTWARE=1
  unset WAYLAND_DISPLAY
elif [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  # Mesa's software renderer on the desktop too: a GPU's pixels differ.
  export LIBGL_ALWAYS_SOFTWARE=1
else
  echo "gallery: no display and no Xvfb to make one" >&2
  exit 77
fi
cd "$out"
"$sphaera" --quiet --seed 7 --data-dir "$data/store" --window 720x1280 --shots-only "${extra[@]}" "$@" \
  --script "$script"
