#!/usr/bin/env bash
# Configures a small project that takes cmake/Hardening.cmake the way the
# program's build does, once per case of the table below: with the real
# dpkg-buildflags, with none to be found, with one whose flags come out
# empty, and with one that drops a single part of the hardening (each in
# turn); as a developer build and as the package's build (hardening required).
# Usage: hardening_config_test.sh <source-root>
set -euo pipefail
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
ninja=$(command -v ninja)

mkdir -p "$tmp/project"
cat >"$tmp/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(HardeningProbe LANGUAGES NONE)
include("$root/cmake/Hardening.cmake")
message(STATUS "probe: expected=\${VUV_HARDEN_EXPECTED} ldflags=\${VUV_HARDEN_LDFLAGS} pie=\${VUV_HARDEN_PIE_LDFLAGS} cppflags=\${VUV_HARDEN_CPPFLAGS} cxxflags=\${VUV_HARDEN_CXXFLAGS} --")
EOF
printf '#!/bin/sh\nexit 0\n' >"$tmp/empty-buildflags"
chmod +x "$tmp/empty-buildflags"
# The real dpkg-buildflags with one flag taken out of what it prints.
real=$(command -v dpkg-buildflags || true)
for drop in fortify:-D_FORTIFY_SOURCE=[0-9] stack:-fstack-protector-strong relro:-Wl,-z,relro now:-Wl,-z,now; do
  printf '#!/bin/sh\n"%s" "$@" | sed -E "s/(^| )%s( |$)/ /g"\n' "$real" "${drop#*:}" >"$tmp/without-${drop%%:*}"
  chmod +x "$tmp/without-${drop%%:*}"
done
# Every part of the hardening in the probe's output.
all="ldflags=[^ ]*-z,relro[^ ]*-z,now[^ ]* pie=-pie cppflags=.*-D_FORTIFY_SOURCE=[1-9].* cxxflags=.*-fstack-protector-strong.* --"

# tool: real | none | empty, and any further cache entry;  outcome: ok | fails;  then what the output must hold.
# "none" turns off every place find_program looks, so no dpkg-buildflags is found.
cases=(
  "developer build, tool present|Release|OFF|real|ok|probe: expected=ON $all"
  "package build, tool present|Release|ON|real|ok|probe: expected=ON $all"
  "package build with debug information|RelWithDebInfo|ON|real|ok|probe: expected=ON $all"
  "package build for size|MinSizeRel|ON|real|ok|probe: expected=ON $all"
  "Debug build|Debug|OFF|real|ok|probe: expected=ON $all"
  "Check build takes the linker's part only|Check|ON|real|ok|probe: expected=ON ldflags=[^ ]*-z,relro[^ ]*-z,now[^ ]* pie=-pie cppflags= cxxflags= --"
  "package build, flags without FORTIFY|Release|ON|without-fortify|fails|No hardening: the flags lack FORTIFY"
  "package build, flags without the stack protector|Release|ON|without-stack|fails|No hardening: the flags lack the stack protector"
  "package build, flags without RELRO|Release|ON|without-relro|fails|No hardening: the flags lack RELRO"
  "package build, flags without BIND_NOW|Release|ON|without-now|fails|No hardening: the flags lack BIND_NOW"
  "package build, programs not PIE|Release|ON|real -DVUV_HARDEN_PIE_LDFLAGS=|fails|No hardening: the flags lack PIE"
  "developer build, flags without FORTIFY|RelWithDebInfo|OFF|without-fortify|ok|WITHOUT the distribution's hardening: the flags lack FORTIFY"
  "Check build, flags without BIND_NOW|Check|ON|without-now|fails|No hardening: the flags lack BIND_NOW"
  "developer build, no dpkg-buildflags|Release|OFF|none|ok|WITHOUT the distribution's hardening: dpkg-buildflags was not found"
  "package build, no dpkg-buildflags|Release|ON|none|fails|No hardening: dpkg-buildflags was not found"
  "developer build, empty flags|Release|OFF|empty|ok|WITHOUT the distribution's hardening: .* gave no linker flags"
  "package build, empty flags|Release|ON|empty|fails|No hardening: .* gave no linker flags"
  "package build with the sanitizers|Release|ON|real -DVUV_SANITIZE=ON|fails|VUV_HARDEN_REQUIRED asks for the hardening"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name type required tool outcome wanted <<<"$entry"
  # The build tool is named, for "none" finds no program at all.
  args=(-G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_BUILD_TYPE="$type" -DVUV_HARDEN_REQUIRED="$required")
  read -r tool extra <<<"$tool"
  [ -z "$extra" ] || args+=("$extra")
  case $tool in
    none) args+=(-DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF
                 -DCMAKE_FIND_USE_CMAKE_ENVIRONMENT_PATH=OFF) ;;
    empty) args+=(-DVUV_DPKG_BUILDFLAGS="$tmp/empty-buildflags") ;;
    without-*) args+=(-DVUV_DPKG_BUILDFLAGS="$tmp/$tool") ;;
  esac
  rm -rf "$tmp/build"
  status=0
  cmake -S "$tmp/project" -B "$tmp/build" "${args[@]}" >"$tmp/out" 2>&1 || status=$?
  # CMake wraps its warnings and errors over several lines: match them as one.
  text=$(tr -s ' \n' '  ' <"$tmp/out")
  got=ok
  [ $status -eq 0 ] || got=fails
  if [ "$got" != "$outcome" ]; then
    echo "FAIL: $name: the configuration $got, expected: $outcome"
  elif ! grep -q -- "$wanted" <<<"$text"; then
    echo "FAIL: $name: the output lacks /$wanted/"
  else
    echo "ok: $name"
    continue
  fi
  failures=$((failures + 1))
  sed 's/^/  | /' "$tmp/out"
done
[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
