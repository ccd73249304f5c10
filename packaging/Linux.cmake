# The Linux install: the game, its menu entry, metainfo, icons (PNG at seven sizes, scalable
# and symbolic SVG), manual page and licences under the prefix; and `cpack -G DEB`, the same
# files under /usr with Depends from the binary's shared libraries. Debian puts games in
# /usr/games, so the package script moves the binary.
include(GNUInstallDirs)

set(id "${TANGLEPATH_APP_ID}")
set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")

configure_file(desktop.in "${generated}/${id}.desktop" @ONLY)
configure_file(metainfo.xml.in "${generated}/${id}.metainfo.xml" @ONLY)
configure_file(tanglepath.6.in "${generated}/tanglepath.6" @ONLY)

# The Debian copyright file carries the font licence in full, indented as the format wants.
file(STRINGS "${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt" ofl_lines)
set(OFL_TEXT "")
foreach(line IN LISTS ofl_lines)
    if(line STREQUAL "")
        string(APPEND OFL_TEXT " .\n")
    else()
        string(APPEND OFL_TEXT " ${line}\n")
    endif()
endforeach()
string(STRIP "${OFL_TEXT}" OFL_TEXT)
set(OFL_TEXT " ${OFL_TEXT}")
configure_file(copyright.in "${generated}/copyright" @ONLY)

install(TARGETS tanglepath RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${generated}/${id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/Icon${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${id}.png")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/Icon.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${id}.svg")
install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/Icon-symbolic.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps"
        RENAME "${id}-symbolic.svg")
install(FILES "${generated}/tanglepath.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${generated}/copyright" changelog
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tanglepath")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps manual pages and changelogs compressed; the prefix install keeps them plain.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/DebianLayout.cmake")
