# Installing and packaging, in two Debian packages: songdisk-cli (the command line, its manual
# page and bash completion, and the shipped data; no Qt, no mpv) and songdisk (the desktop
# program in its three editions, its manual pages, desktop entry and icon; it depends on
# songdisk-cli). The manual pages and the completion are made from the command line's verb
# table, in English and (through the gettext catalogue of po/) in Traditional Chinese.
# `cpack -G DEB` makes the .deb files; scripts/build_packages.sh makes them from a
# Release build with Debian's hardening flags and checks them with lintian.
include(GNUInstallDirs)

# The help's gettext catalogue, where songdisk-cli finds it in the build tree (locale/ beside
# the program) and the Chinese manual pages are made from.
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
set(catalogue ${CMAKE_BINARY_DIR}/locale/zh_TW/LC_MESSAGES/songdisk.mo)
add_custom_command(
  OUTPUT ${catalogue}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/zh_TW/LC_MESSAGES
  COMMAND ${MSGFMT} --check -o ${catalogue} ${CMAKE_SOURCE_DIR}/po/zh_TW.po
  DEPENDS ${CMAKE_SOURCE_DIR}/po/zh_TW.po
  COMMENT "Making the Chinese catalogue of the help")
add_custom_target(translations ALL DEPENDS ${catalogue})
add_dependencies(songdisk-cli translations)

add_executable(make_cli_docs tools/make_cli_docs.cpp)
target_link_libraries(make_cli_docs PRIVATE songdisk_cli)
set(docs ${CMAKE_BINARY_DIR}/docs)
add_custom_command(
  OUTPUT ${docs}/songdisk-cli.1.gz ${docs}/songdisk.1.gz ${docs}/songdisk-cli.bash ${docs}/commands.md
         ${docs}/songdisk.pot
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_cli_docs> ${docs}/songdisk-cli.1 ${docs}/songdisk.1 ${docs}/songdisk-cli.bash
          ${docs}/commands.md ${docs}/songdisk.pot
  COMMAND gzip -9nf ${docs}/songdisk-cli.1 ${docs}/songdisk.1
  DEPENDS make_cli_docs
  COMMENT "Making the manual pages and the bash completion")
add_custom_command(
  OUTPUT ${docs}/zh_TW/songdisk-cli.1.gz ${docs}/zh_TW/songdisk.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}/zh_TW
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_cli_docs> --translated zh_TW ${CMAKE_BINARY_DIR}/locale
          ${docs}/zh_TW/songdisk-cli.1 ${docs}/zh_TW/songdisk.1
  COMMAND gzip -9nf ${docs}/zh_TW/songdisk-cli.1 ${docs}/zh_TW/songdisk.1
  DEPENDS make_cli_docs ${catalogue}
  COMMENT "Making the Chinese manual pages")
# Each package's changelog, as Debian keeps it.
add_custom_command(
  OUTPUT ${docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${docs}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(cli_docs ALL
  DEPENDS ${docs}/songdisk-cli.1.gz ${docs}/songdisk.1.gz ${docs}/songdisk-cli.bash
          ${docs}/commands.md ${docs}/changelog.gz ${docs}/zh_TW/songdisk-cli.1.gz
          ${docs}/zh_TW/songdisk.1.gz)
# The repository's command reference is the one the build makes: a changed command table
# needs `cp build-test/docs/commands.md docs/`.
add_test(NAME CommandReferenceUpToDate
  COMMAND ${CMAKE_COMMAND} -E compare_files ${docs}/commands.md ${CMAKE_SOURCE_DIR}/docs/commands.md)
# Every text of the help and the manual pages is translated in po/zh_TW.po (a changed text:
# msgmerge -U po/zh_TW.po build-test/docs/songdisk.pot, then translate what it marks).
add_test(NAME HelpTranslationsComplete
  COMMAND ${MSGCMP} ${CMAKE_SOURCE_DIR}/po/zh_TW.po ${docs}/songdisk.pot)

# songdisk-cli
install(TARGETS songdisk-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(FILES ${docs}/songdisk-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
install(FILES ${docs}/zh_TW/songdisk-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_TW/man1
        COMPONENT cli)
install(FILES ${catalogue} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/zh_TW/LC_MESSAGES COMPONENT cli)
install(FILES ${docs}/songdisk-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME songdisk-cli COMPONENT cli)
install(FILES data/singer.bin DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk COMPONENT cli)
install(DIRECTORY data/demo DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk COMPONENT cli)
file(GLOB shipped_templates ${CMAKE_SOURCE_DIR}/data/*.xls)
if(shipped_templates)
  install(FILES ${shipped_templates} DESTINATION ${CMAKE_INSTALL_DATADIR}/songdisk COMPONENT cli)
endif()

# songdisk
install(TARGETS songdisk songdisk-advanced songdisk-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT gui)
foreach(page songdisk songdisk-advanced songdisk-server)
  install(FILES ${docs}/songdisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME ${page}.1.gz
          COMPONENT gui)
  install(FILES ${docs}/zh_TW/songdisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_TW/man1
          RENAME ${page}.1.gz COMPONENT gui)
endforeach()
install(FILES data/songdisk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
install(FILES data/songdisk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT gui)

# Both: the copyright, the changelog and what lintian is told.
foreach(component cli gui)
  if(component STREQUAL "cli")
    set(package songdisk-cli)
  else()
    set(package songdisk)
  endif()
  install(FILES packaging/copyright ${docs}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/${package}.lintian-overrides)
    install(FILES packaging/${package}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
            COMPONENT ${component})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME songdisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 3569000e maintainers <maintainers@users.noreply.c-seed-3569000e.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli gui)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME songdisk-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "libreoffice-calc-nogui")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "song library manager for karaoke jukebox disks (command line)
songdisk-cli keeps the song library of a karaoke jukebox disk from the command
line: it adds songs from media files, edits the catalogue, and writes the
catalogue, list, menu and index files that the jukeboxes read, with printable
song books. It runs the same code as the desktop program songdisk, without a
display, so that everything can be scripted.
.
This package also holds the data both programs share: the singer database,
the song book templates and the demo songs.")
set(CPACK_DEBIAN_GUI_PACKAGE_NAME songdisk)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "songdisk-cli (= ${PROJECT_VERSION}), fonts-arphic-uming")
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_GUI_DESCRIPTION
    "song library manager for karaoke jukebox disks (desktop program)
songdisk keeps the song library of a karaoke jukebox disk in a window: the
song grid with its filters and editors, a preview player, and the menus that
add, delete and export songs, write the files the jukeboxes read and print
song books. The single, advanced and server editions are songdisk,
songdisk-advanced and songdisk-server.")
set(CPACK_STRIP_FILES ON)
include(CPack)
