# Install layout, the .deb package and the test that runs the installed program.
include(GNUInstallDirs)

# The program finds its banks at <exe folder>/../share/varnelle/data, so bin/ and share/ must be siblings.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "The installed program looks for its banks in ../share/varnelle/data beside bin/; "
                  "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} break that.")
endif()

set(VARNELLE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS varnelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnelle/data)
install(FILES ${VARNELLE_PACKAGING}/varnelle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARNELLE_PACKAGING}/varnelle.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VARNELLE_PACKAGING}/io.varnelle.Varnelle.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelle)
set(CPACK_PACKAGE_VENDOR "Varnelle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Practice for the CBET and CABT certification exams")
set(CPACK_PACKAGE_DESCRIPTION "A desktop study program with question banks for the CBET and CABT exams,
five study modes and per-topic mastery tracking.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnelle developers <dev@varnelle.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG plugin draws the icon, the font is the program's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-open-sans")
include(CPack)

# Installs the built program into a staging folder and starts it on a virtual X display.
if(VARNELLE_TESTS AND UNIX AND NOT APPLE)
  add_test(NAME install_and_start
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  # 77: the virtual display tools are not installed.
  set_tests_properties(install_and_start PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
endif()
