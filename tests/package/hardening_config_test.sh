#!/usr/bin/env bash
# Configures a small project that takes cmake/Hardening.cmake the way the
# program's build does, once per case of the table below: with the real
# dpkg-buildflags, with none to be found, and with one whose flags come out
# empty; as a developer build and as the package's build (hardening required).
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
message(STATUS "probe: expected=\${VUV_HARDEN_EXPECTED} ldflags=\${VUV_HARDEN_LDFLAGS} cxxflags=\${VUV_HARDEN_CXXFLAGS}")
EOF
printf '#!/bin/sh\nexit 0\n' >"$tmp/empty-buildflags"
chmod +x "$tmp/empty-buildflags"

# tool: real | none | empty, and any further cache entry;  outcome: ok | fails;  then what the output must hold.
# "none" turns off every place find_program looks, so no dpkg-buildflags is found.
cases=(
  "developer build, tool present|Release|OFF|real|ok|probe: expected=ON ldflags=.*-z,now.*cxxflags=.*-fstack-protector"
  "package build, tool present|Release|ON|real|ok|probe: expected=ON ldflags=.*-z,now.*cxxflags=.*-fstack-protector"
  "Check build takes the linker's part only|Check|ON|real|ok|probe: expected=ON ldflags=[^ ]*-z,now[^ ]* cxxflags= --"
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
