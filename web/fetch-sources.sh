#!/usr/bin/env bash
# Fetches Debian's source packages of the C libraries the browser build
# compiles itself, into DIR/src/<package>. Uses a private apt configuration
# (its own source list, derived from this machine's binary list, and its own
# state folders), so the machine's apt setup is left as it is.
set -euo pipefail
dir=$1; shift
apt_dir=$dir/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$dir/src"

# The machine's own Debian archive entries, as source entries.
found=0
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] || continue
  grep -q '^Types:.*deb' "$f" || continue
  # Stanzas of the release itself only: the security archive keeps no sources of its own.
  awk -v RS= -v ORS='\n\n' '!/URIs:[^\n]*-security/' "$f" | sed -e 's/^Types:.*/Types: deb-src/' \
    >"$apt_dir/sources.list.d/$(basename "$f")"
  found=1
done
if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | grep -v -- '-security' | sed -e 's/^deb /deb-src /' >"$apt_dir/sources.list.d/machine.list"
  found=1
fi
if ((found == 0)); then
  echo "fetch-sources: no Debian archive entries in /etc/apt to derive a source list from" >&2
  exit 1
fi

apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
          -o Dir::Cache::pkgcache="$apt_dir/pkgcache.bin" -o Dir::Cache::srcpkgcache="$apt_dir/srcpkgcache.bin"
          -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -q update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
cd "$dir/src"
for pkg in "$@"; do
  if ls -d "$pkg"-*/ >/dev/null 2>&1; then continue; fi
  mkdir -p "$dir/dl/$pkg"
  (cd "$dir/dl/$pkg" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg" >/dev/null)
  for dsc in "$dir/dl/$pkg"/*.dsc; do
    dpkg-source --no-check --no-copy -x "$dsc" >/dev/null
  done
done
