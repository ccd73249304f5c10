# The Windows install: one folder with the game, a README for players and the licences, as
# Windows text files; nothing of a Linux desktop. cpack makes two downloads of it:
#   cpack -G ZIP    the folder as a portable zip
#   cpack -G NSIS   a per-user installer (Debian's nsis), from NSIS.template.in beside this file
set(CPACK_PACKAGE_FILE_NAME "tanglepath-${PROJECT_VERSION}-win32")
set(windows_text "${CMAKE_CURRENT_BINARY_DIR}/windows")
configure_file(windows/README.txt.in "${windows_text}/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${windows_text}/LICENSE.txt" @ONLY
               NEWLINE_STYLE CRLF)
# The label font compiled into the game travels with its licence.
configure_file("${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt" "${windows_text}/OFL.txt" @ONLY
               NEWLINE_STYLE CRLF)

install(TARGETS tanglepath RUNTIME DESTINATION .)
install(FILES "${windows_text}/README.txt" "${windows_text}/LICENSE.txt" "${windows_text}/OFL.txt"
        DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_RESOURCE_FILE_LICENSE "${windows_text}/LICENSE.txt")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tanglepath)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tanglepath)
set(CPACK_TANGLEPATH_COPYRIGHT "${TANGLEPATH_COPYRIGHT}")
# The shortcut's tooltip, as the Linux menu entry's comment.
set(CPACK_TANGLEPATH_SHORTCUT_COMMENT "Steer a growing snake to food and mystery prizes")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_SOURCE_DIR}/windows")
set(CPACK_NSIS_PACKAGE_NAME Tanglepath)
set(CPACK_NSIS_DISPLAY_NAME Tanglepath)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/windows/AppIcon.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/windows/AppIcon.ico")
