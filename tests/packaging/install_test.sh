#!/usr/bin/env bash
# Installs the built game into a fresh prefix and runs what was installed:
# every file in its place, the installed game reading the assets installed
# beside it (not the source tree's) and its CJK faces, a few headless frames, and the
# installed map tool checking the installed maps.
# usage: install_test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" 2>&1; then
  sed 's/^/     /' "$prefix/install.log" | tail -20
  fail "cmake --install"
  exit 1
fi
root=$prefix/usr
for f in bin/sphaera bin/sphaera-map share/applications/sphaera.desktop \
         share/icons/hicolor/scalable/apps/sphaera.svg \
         share/sphaera/assets/MapData/9.json share/sphaera/assets/courses/0.json \
         share/sphaera/fonts/NotoSansCJKjp-Regular.otf share/sphaera/fonts/NotoSansCJKsc-Regular.otf \
         share/sphaera/fonts/NotoSansCJKkr-Regular.otf share/sphaera/fonts/NotoSansCJK-copyright.txt; do
  [[ -e $root/$f ]] || fail "installed file missing: $f"
done
grep -q '^Exec=sphaera$' "$root/share/applications/sphaera.desktop" || fail "desktop entry does not start sphaera"
echo "ok   files in place"

# The installed game defaults to the assets beside its own binary.
"$root/bin/sphaera" --help | grep -qF "(default: $root/share/sphaera/assets)" || fail "--help names another assets folder"

# A few headless frames on the first map-built course.
out=$("$root/bin/sphaera" --headless --frames 30 --quiet --data-dir "$prefix/data" --scene MainScene --set PATHCREATORID=8 2>&1)
[[ $out == "sphaera: ran 30 frames (0.500 s of game time)" ]] || fail "headless frames: $out"
echo "ok   installed game runs headless"

# Proof that it read the installed copy: spoil the installed map and the
# game reports that very problem when it builds the course.
echo '{"data": [{"tag": "start"}, {"tag": "pipe", "count": 2, "x": 0, "size": 1}]}' \
  >"$root/share/sphaera/assets/MapData/9.json"
out=$("$root/bin/sphaera" --headless --frames 5 --data-dir "$prefix/data2" --scene MainScene --set PATHCREATORID=8 2>&1)
grep -qF 'MapData/9: segment 1 ("pipe"): "w": missing' <<<"$out" || fail "installed assets not read: $out"
echo "ok   installed game reads its installed assets"

# Every catalogue the build compiled is installed beside the assets, and the
# installed game reads it from there.
for mo in "$build"/locale/*.mo; do
  [[ -e $mo ]] || continue
  lang=$(basename "$mo" .mo)
  [[ -e $root/share/sphaera/locale/$lang.mo ]] || fail "catalogue not installed: $lang.mo"
  out=$("$root/bin/sphaera" --headless --frames 1 --lang "$lang" --data-dir "$prefix/data-$lang" 2>&1)
  grep -qF "language: $lang (" <<<"$out" || fail "installed game does not read its $lang catalogue: $out"
done
"$root/bin/sphaera" --help | grep -qF "from $root/share/sphaera/locale" || fail "--help names another catalogue folder"
echo "ok   catalogues installed and read"

"$root/bin/sphaera-map" check "$root"/share/sphaera/assets/MapData/1[0-9].json >/dev/null || fail "installed sphaera-map check"
# The installed map tool proves a map with the installed game beside it.
out=$(cd "$prefix" && "$root/bin/sphaera-map" generate --seed 1 --difficulty easy --prove 5 easy.json 2>&1)
grep -q '^layout 1 (hazard 0.100): won [0-9] of 5' <<<"$out" || fail "installed sphaera-map generate --prove: $out"
echo "ok   installed map tool"

# The Debian package: built by cpack, unpacked (no root needed), and run
# from where it was unpacked; its dependencies name the linked libraries.
if (cd "$build" && cpack -G DEB -B "$prefix/deb" >"$prefix/cpack.log" 2>&1); then
  deb=$(ls "$prefix"/deb/sphaera_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libsqlite3-0 libbullet fonts-dejavu-core; do
    grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib: $depends"
  done
  dpkg-deb -x "$deb" "$prefix/unpacked"
  [[ -s $prefix/unpacked/usr/share/sphaera/fonts/NotoSansCJKjp-Regular.otf ]] || fail "package lacks the CJK faces"
  out=$("$prefix/unpacked/usr/bin/sphaera" --headless --frames 10 --quiet --data-dir "$prefix/data3" 2>&1)
  [[ $out == "sphaera: ran 10 frames"* ]] || fail "unpacked package: $out"
  for mo in "$build"/locale/*.mo; do
    [[ -e $mo ]] || continue
    [[ -e $prefix/unpacked/usr/share/sphaera/locale/$(basename "$mo") ]] || fail "package lacks $(basename "$mo")"
  done
  echo "ok   Debian package ($(basename "$deb"))"
else
  sed 's/^/     /' "$prefix/cpack.log" | tail -20
  fail "cpack -G DEB"
fi
exit $((failures > 0))
