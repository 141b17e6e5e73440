# The distribution's hardening, as dpkg-buildflags gives it to every Debian
# package (with all its hardening features on): a stack protector, FORTIFY,
# format-string errors, and relocations made read-only and bound at start.
# FORTIFY needs an optimising build, so the unoptimised Check build that the
# tests use takes only the linker's part; every other build type takes all of
# it. The build type still decides optimisation and debug information.
#
# VUV_HARDEN_EXPECTED tells whether this build is meant to carry it (the
# package test checks the program against that, not against what came out).
# Without dpkg-buildflags, or when its flags come out empty, a developer build
# goes on unhardened with a warning; with VUV_HARDEN_REQUIRED (scripts/package
# and `scripts/test --release` set it) the configuration stops instead, so
# that no package is ever made without the hardening.
option(VUV_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)
option(VUV_HARDEN_REQUIRED "Stop the configuration when the hardening flags cannot be had" OFF)
set(VUV_HARDEN_LDFLAGS)
set(VUV_HARDEN_EXPECTED OFF)
if(VUV_HARDEN_REQUIRED AND (NOT VUV_HARDEN OR VUV_SANITIZE OR VUV_FUZZ))
  message(FATAL_ERROR "VUV_HARDEN_REQUIRED asks for the hardening of dpkg-buildflags, "
    "which VUV_HARDEN=OFF, VUV_SANITIZE or VUV_FUZZ leave out")
endif()
if(NOT VUV_HARDEN OR VUV_SANITIZE OR VUV_FUZZ)
  return()
endif()
set(VUV_HARDEN_EXPECTED ON)

# Says why the hardening cannot be had: an error where it is required.
function(vuv_hardening_missing why)
  if(VUV_HARDEN_REQUIRED)
    message(FATAL_ERROR "No hardening: ${why}. A package is never built without it "
      "(apt-get install dpkg-dev).")
  endif()
  message(WARNING "Building WITHOUT the distribution's hardening: ${why} "
    "(apt-get install dpkg-dev; -DVUV_HARDEN=OFF builds without it on purpose). "
    "The package test fails on such a build.")
endfunction()

find_program(VUV_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VUV_DPKG_BUILDFLAGS)
  vuv_hardening_missing("dpkg-buildflags was not found")
  return()
endif()

function(vuv_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VUV_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${VUV_DPKG_BUILDFLAGS} --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vuv_dpkg_buildflags(LDFLAGS VUV_HARDEN_LDFLAGS)
if(NOT VUV_HARDEN_LDFLAGS)
  vuv_hardening_missing("${VUV_DPKG_BUILDFLAGS} gave no linker flags")
  return()
endif()
add_link_options(${VUV_HARDEN_LDFLAGS})
# Programs are position-independent (PIE): the distribution's compiler does so
# by default, so dpkg-buildflags gives no flag for it; asked for here so that a
# compiler with another default cannot leave it out. Programs only: a shared
# library cannot be linked as one.
set(VUV_HARDEN_PIE_LDFLAGS -pie CACHE STRING "Linker flags that make the programs position-independent")
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${VUV_HARDEN_PIE_LDFLAGS}>")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Check")
  vuv_dpkg_buildflags(CPPFLAGS VUV_HARDEN_CPPFLAGS)
  vuv_dpkg_buildflags(CXXFLAGS VUV_HARDEN_CXXFLAGS)
  if(NOT VUV_HARDEN_CPPFLAGS OR NOT VUV_HARDEN_CXXFLAGS)
    vuv_hardening_missing("${VUV_DPKG_BUILDFLAGS} gave no compiler flags")
  endif()
  add_compile_options(${VUV_HARDEN_CPPFLAGS} ${VUV_HARDEN_CXXFLAGS})
endif()

# Each part of the hardening on its own: flags that came out partial (a
# filter above that took one too many, a dpkg-buildflags that changed) are
# as missing as none. The Check build takes the linker's part only.
function(vuv_require_hardening name flags pattern)
  list(FILTER flags INCLUDE REGEX "${pattern}")
  if(NOT flags)
    vuv_hardening_missing("the flags lack ${name}")
  endif()
endfunction()
vuv_require_hardening(RELRO "${VUV_HARDEN_LDFLAGS}" "^-Wl,(.*,)?-z,relro(,.*)?$")
vuv_require_hardening(BIND_NOW "${VUV_HARDEN_LDFLAGS}" "^-Wl,(.*,)?-z,now(,.*)?$")
vuv_require_hardening(PIE "${VUV_HARDEN_PIE_LDFLAGS}" "^-pie$")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Check")
  vuv_require_hardening(FORTIFY "${VUV_HARDEN_CPPFLAGS}" "^-D_FORTIFY_SOURCE=[1-9]$")
  vuv_require_hardening("the stack protector" "${VUV_HARDEN_CXXFLAGS}" "^-fstack-protector-(strong|all)$")
endif()
