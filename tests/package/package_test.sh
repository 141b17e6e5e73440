#!/usr/bin/env bash
# Makes the Debian package of the existing build tree into a temporary folder
# (nothing is built again), unpacks it with dpkg-deb into a temporary root,
# checks that each file is where the desktop looks for it, and starts the
# unpacked program, from another folder, headless to its first frame and out.
# Usage: package_test.sh <build-dir> <app-id> <executable> <first-frame-class> [hardened: 1|0]
set -euo pipefail
build=$1 id=$2 exe=$3 watched=$4 hardened=${5:-1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Uncompressed: the test checks the contents, and compressing 30 MB of an
# unoptimised program would be most of its time.
(cd "$build" && cpack -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

# Dependencies are computed by dpkg-shlibdeps, next to the ones it cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libqt6dbus6 libsqlite3-0 libqt6keychain1 libcurl4 qt6-qpa-plugins; do
  grep -q "$wanted" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = "$exe" ] || fail "package name"
# A Wayland desktop gets the toolkit's Wayland plugin with the program (apt
# installs what is recommended), or the program runs through XWayland.
relations="$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Recommends)"
grep -Eq '(^|[ ,|])qt6-wayland([ ,(|]|$)' <<<"$relations" ||
  fail "neither Depends nor Recommends names qt6-wayland: $relations"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
for file in \
  "usr/bin/$exe" \
  "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "usr/share/doc/$exe/copyright" "usr/share/doc/$exe/changelog.gz" "usr/share/man/man1/$exe.1.gz"; do
  [ -s "$root/$file" ] || fail "missing $file"
done
for size in 16 24 32 48 64 128 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "missing the ${size} px icon"
done
[ -x "$root/usr/bin/$exe" ] || fail "the program is not executable"
# Nothing of the build tree is left in the program, and it needs no library
# of its own: the application's code is linked in.
if readelf -d "$root/usr/bin/$exe" | grep -q "$build"; then fail "the program still looks in the build tree"; fi
if ldd "$root/usr/bin/$exe" | grep -q "not found"; then fail "the program needs a library the package lacks"; fi
[ -z "$(find "$root/usr/lib" -name '*.so*' 2>/dev/null)" ] || fail "the package carries a library of its own"
# The distribution's hardening, in every build that takes it (a sanitizer
# build does not): relocations read-only and bound at start; in an optimising
# build (the package's own) also the stack protector and FORTIFY's checked
# functions.
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
binary=$root/usr/bin/$exe
if [ "$hardened" = 1 ]; then
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$exe has no read-only relocations"
  readelf -dW "$binary" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$exe does not bind its symbols at start"
fi
if [ "$hardened" = 1 ] && [ "$type" != Check ]; then
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$exe has no stack protector"
  grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$symbols" || fail "$exe calls none of FORTIFY's checked functions"
fi
# The shipped program fills on its interface thread: its own definition of
# QThreadPool::contains, which the GUI library asks through the program's
# symbol table, is in it (a definition, not a reference to the library's).
dynamic=$(readelf --dyn-syms -W "$binary")
grep -Eq '[[:space:]][0-9]+[[:space:]]+_ZNK11QThreadPool8containsEPK7QThread$' <<<"$dynamic" ||
  fail "$exe lacks its own answer to which threads fill alone: large fills would wait on the thread pool"
grep -qx "Exec=$exe" "$root/usr/share/applications/$id.desktop" || fail "Exec line"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "Icon line"

# The start, from an empty home and another folder, on no display and no bus.
home=$tmp/home
mkdir -p "$home"
cd "$tmp"
status=0
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
  VUV_FIRST_FRAME="$watched" VUV_FIRST_FRAME_EXIT=1 \
  timeout 120 "$root/usr/bin/$exe" >"$tmp/start.out" 2>"$tmp/start.err" || status=$?
[ $status -eq 0 ] || { cat "$tmp/start.err"; fail "the unpacked program ended with $status"; }
grep -q '^first-frame ' "$tmp/start.out" || { cat "$tmp/start.err"; fail "no first frame"; }
echo "package: $(basename "$deb") unpacks and starts to its first frame"
