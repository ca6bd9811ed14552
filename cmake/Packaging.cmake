# The Debian package (`cpack -G DEB` in a release tree): the program with the modules it loads from
# its own folder in /usr/lib/quorvane98 (linked from /usr/bin), qrvn-cli and its man page, the help
# pages, the menu entry, the file types of .qvs and .qvt, and the icon. The dependencies are those
# of the Debian packages the binaries link (dpkg-shlibdeps).
include(GNUInstallDirs)
set(QRVN_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/quorvane98)
install(TARGETS qrvn RUNTIME DESTINATION ${QRVN_PROGRAM_DIR})
install(TARGETS hints mailtransport soundplayer balancechart printing LIBRARY DESTINATION ${QRVN_PROGRAM_DIR})
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${CMAKE_INSTALL_LIBDIR}/quorvane98/qrvn
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qrvn\" SYMBOLIC)")
install(TARGETS qrvn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/ui/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane98/help)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane98.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvane98.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/src/ui/icons/compile.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME quorvane98.svg)

# qrvn-cli's man page, made from its own --help.
find_program(QRVN_HELP2MAN help2man)
if(QRVN_HELP2MAN)
    set(_qrvn_man ${CMAKE_CURRENT_BINARY_DIR}/qrvn-cli.1)
    add_custom_command(OUTPUT ${_qrvn_man}
        COMMAND ${QRVN_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
                --name="compile, import and compare Red Alert settings files" --output=${_qrvn_man}
                $<TARGET_FILE:qrvn-cli>
        DEPENDS qrvn-cli VERBATIM)
    add_custom_target(qrvn-cli-man DEPENDS ${_qrvn_man})
    install(FILES ${_qrvn_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: the package has no man page for qrvn-cli")
    add_custom_target(qrvn-cli-man)
endif()

set(CPACK_PACKAGE_NAME quorvane98)
set(CPACK_PACKAGE_VENDOR "Pellmoor Software")
set(CPACK_PACKAGE_CONTACT "Pellmoor Software <support@pellmoor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings editor for the game Red Alert, with the command-line qrvn-cli")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps must find the program's own modules.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src/app)
include(CPack)
