# The distribution's hardening, as dpkg-buildflags gives it to every Debian
# package (with all its hardening features on): a stack protector, FORTIFY,
# format-string errors, and relocations made read-only and bound at start.
# FORTIFY needs an optimising build, so the unoptimised Check build that the
# tests use takes only the linker's part; every other build type takes all of
# it. The build type still decides optimisation and debug information.
option(VUV_HARDEN "Build with the hardening flags of dpkg-buildflags" ON)
find_program(VUV_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VUV_HARDEN OR NOT VUV_DPKG_BUILDFLAGS OR VUV_SANITIZE OR VUV_FUZZ)
  return()
endif()

function(vuv_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VUV_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vuv_dpkg_buildflags(LDFLAGS VUV_HARDEN_LDFLAGS)
add_link_options(${VUV_HARDEN_LDFLAGS})
if(NOT CMAKE_BUILD_TYPE STREQUAL "Check")
  vuv_dpkg_buildflags(CPPFLAGS VUV_HARDEN_CPPFLAGS)
  vuv_dpkg_buildflags(CXXFLAGS VUV_HARDEN_CXXFLAGS)
  add_compile_options(${VUV_HARDEN_CPPFLAGS} ${VUV_HARDEN_CXXFLAGS})
endif()
