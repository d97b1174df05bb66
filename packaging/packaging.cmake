# Installing the game (cmake --install) and packaging it (cpack -G DEB): the programs in
# bin/, the content in share/platformer/content, where the programs look for it, and
# the desktop entry, icons and metainfo where desktops and software centres look.
set(APP_ID "org.platformer.platformer" CACHE STRING "Reverse-domain id of the desktop entry, icon and metainfo")
set(APP_HOMEPAGE "https://platformer.example.org" CACHE STRING
    "Where the web release is served; the metainfo's home page and screenshot point there")
set(APP_DEVELOPER "Platformer maintainers" CACHE STRING "Who makes the game, as software centres show it")
set(APP_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the game")
set(PACKAGE_MAINTAINER "Platformer maintainers <maintainers@platformer.example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(APP_RELEASE_DATE 2026-12-24)

install(TARGETS platformer-runner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/content PATTERN "*.md" EXCLUDE)

if(TARGET platformer)
  install(TARGETS platformer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
  configure_file(packaging/platformer.desktop.in ${packaging_out}/${APP_ID}.desktop @ONLY)
  configure_file(packaging/platformer.metainfo.xml.in ${packaging_out}/${APP_ID}.metainfo.xml @ONLY)
  install(FILES ${packaging_out}/${APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_out}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  file(GLOB icons CONFIGURE_DEPENDS packaging/icons/icon-*.png)
  foreach(icon ${icons})
    # The size from the file's own name: the folder it sits in may hold digits too.
    get_filename_component(icon_name ${icon} NAME)
    string(REGEX MATCH "^icon-([0-9]+)\\.png$" matched "${icon_name}")
    set(size ${CMAKE_MATCH_1})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${APP_ID}.png)
  endforeach()
endif()

# Packaging takes the programs as built: cpack must not build them again (and relink them
# under the feet of tests running them) when only the commit in the version text moved.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "${APP_DEVELOPER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Run, jump, punch, ground-pound and spray a flamethrower through hand-built scenes,\n\
talk and trade with characters, and fight walking enemies, drones and a boss ship.\n\
Keyboard, gamepad and touch controls; includes a headless runner for content checks.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${APP_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries (SDL2, OpenAL, Box2D and the C++ runtime) as the programs link them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
