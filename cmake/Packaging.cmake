# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it (scripts/package). Every path comes from GNUInstallDirs; the
# program finds its library relative to itself, so the tree runs from any
# prefix, unpacked anywhere.

# The desktop entry and the AppStream metadata, named after the application id.
# The screenshot is assets/screenshots/<name>, published under the homepage.
set(VUV_SCREENSHOT "sign-in.png")
set(VUV_DESKTOP_FILE ${CMAKE_BINARY_DIR}/share/${VUV_APP_ID}.desktop)
set(VUV_METAINFO_FILE ${CMAKE_BINARY_DIR}/share/${VUV_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/app.desktop.in ${VUV_DESKTOP_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/app.metainfo.xml.in ${VUV_METAINFO_FILE} @ONLY)

install(FILES ${VUV_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VUV_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The package's papers: its copyright, changelog and manual page (the latter
# two compressed, where Debian looks for them).
set(VUV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${VUV_APP_EXECUTABLE})
# gzip -9n: the best compression and no time stamp, as Debian asks.
foreach(paper changelog ${VUV_APP_EXECUTABLE}.1)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_SOURCE_DIR}/packaging/${paper}
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/share/${paper}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/packaging/${VUV_APP_EXECUTABLE}.1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/share/changelog.gz
  DESTINATION ${VUV_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/share/${VUV_APP_EXECUTABLE}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VUV_APP_EXECUTABLE})
set(CPACK_PACKAGE_VENDOR "The ${VUV_APP_NAME} developers")
set(CPACK_PACKAGE_CONTACT "The ${VUV_APP_NAME} developers <packages@vozivida.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "People and daily operations of a small company")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop client for the people and daily operations of a small company:
employees see their day and attendance, file a daily progress report (also
offline) and read their payslips and ID card; staff run the dashboard,
employees, attendance, the report inbox, payroll, settings, backups, exports
and ID cards. The company's data lives on its server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vozivida.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own library is found by dpkg-shlibdeps here, not in a package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
# What shlibdeps cannot see: libraries opened on first use (curl for every
# request, xlsxwriter for exports, cups for what the print server answered),
# the display plugins Qt loads, and the
# services the platform integration talks to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libxlsxwriter4, libcups2, qt6-qpa-plugins, dbus-user-session | dbus-x11")
# On a Wayland desktop (Debian's default) Qt draws natively only with its
# Wayland plugin, and picks it by itself; without it the program runs through
# XWayland, soft on every scaled screen. It still runs, so recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | keepassxc, systemd, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fprintd")
set(CPACK_STRIP_FILES ON)
# The package is made of a tree that is already built (scripts/package builds
# it first; the package test runs after the build): installing, as cpack does,
# must not build the whole tree, tests and all, once more.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
