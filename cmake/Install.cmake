# What `cmake --install` puts where, and the Debian package CPack builds of
# it (scripts/package). The installed program finds its assets beside
# itself, in <prefix>/share/pinwheel.
include(GNUInstallDirs)
set(PINWHEEL_APP_ID io.github.pinwheel.Pinwheel)

install(TARGETS pinwheel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The assets folder of the build: the levels, and the art and sound assetgen wrote.
install(DIRECTORY "${PROJECT_BINARY_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/pinwheel
  PATTERN "hicolor" EXCLUDE)
# The icon at each size assetgen draws, into the desktop's icon theme.
install(DIRECTORY "${PROJECT_BINARY_DIR}/assets/Icon/hicolor/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES "${PROJECT_SOURCE_DIR}/dist/${PINWHEEL_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${PROJECT_SOURCE_DIR}/dist/${PINWHEEL_APP_ID}.metainfo.xml.in"
  "${PROJECT_BINARY_DIR}/dist/${PINWHEEL_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/dist/${PINWHEEL_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, written by the program from its own flag table, and
# installed compressed as Debian keeps manual pages (gzip -9n: no name or
# time inside, so the same page packs the same bytes).
set(manual "${PROJECT_BINARY_DIR}/dist/pinwheel.6")
add_custom_command(OUTPUT "${manual}" "${manual}.gz"
  COMMAND pinwheel --man-page "${manual}"
  COMMAND gzip -9n -f -k "${manual}"
  DEPENDS pinwheel
  COMMENT "Writing the manual page")
add_custom_target(manual ALL DEPENDS "${manual}" "${manual}.gz")
install(FILES "${manual}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: its dependencies are the runtime libraries the program
# links (dpkg-shlibdeps finds them), plus what it loads by name: SDL_mixer and
# libcurl (opened when first needed, at least the versions it was built
# with), the font and a GL driver.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinwheel)
set(CPACK_PACKAGE_VENDOR "the pinwheel developers")
set(CPACK_PACKAGE_CONTACT "the pinwheel developers <pinwheel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tap to throw pins at a turning wheel")
set(CPACK_PACKAGE_DESCRIPTION "A casual game: throw pins, one at a time, at a wheel that turns in front of you. 180 levels, an endless mode, a shop of looks and paintings to collect.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= ${SDL2_MIXER_VERSION}), libcurl4 (>= ${CURL_VERSION}), fonts-dejavu-core, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
# Packing installs what was built (the program, its assets and manual page)
# without building every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
