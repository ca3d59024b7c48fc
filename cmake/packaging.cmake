# Installing and packaging: the two programs, their manual pages and bash completion (made
# from the command line's verb table), the shipped data, a desktop entry and an icon; `cpack -G
# DEB` (or the target `package`) makes the .deb.
include(GNUInstallDirs)

add_executable(make_cli_docs tools/make_cli_docs.cpp)
target_link_libraries(make_cli_docs PRIVATE songdisk_cli)
set(docs ${CMAKE_BINARY_DIR}/docs)
add_custom_command(
  OUTPUT ${docs}/songdisk-cli.1.gz ${docs}/songdisk.1.gz ${docs}/songdisk-cli.bash
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_cli_docs> ${docs}/songdisk-cli.1 ${docs}/songdisk.1 ${docs}/songdisk-cli.bash
  COMMAND gzip -9nf ${docs}/songdisk-cli.1 ${docs}/songdisk.1
  DEPENDS make_cli_docs
  COMMENT "Making the manual pages and the bash completion")
add_custom_target(cli_docs ALL
  DEPENDS ${docs}/songdisk-cli.1.gz ${docs}/songdisk.1.gz ${docs}/songdisk-cli.bash)

install(TARGETS songdisk songdisk-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${docs}/songdisk-cli.1.gz ${docs}/songdisk.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs}/songdisk-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME songdisk-cli)
install(FILES data/singer.bin DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk)
install(DIRECTORY data/demo DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk)
file(GLOB shipped_templates ${CMAKE_SOURCE_DIR}/data/*.xls)
if(shipped_templates)
  install(FILES ${shipped_templates} DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk)
endif()
install(FILES data/songdisk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/songdisk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME songdisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "songdisk maintainers <songdisk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Song library manager for karaoke jukebox disks")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps the song library of a karaoke jukebox disk: adds songs from media files, edits the\n catalogue, and writes the catalogue, list, menu and index files the jukeboxes read, with\n printable song books. A desktop program (songdisk) and its command-line twin (songdisk-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc-nogui, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
