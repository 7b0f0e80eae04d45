# SPDX-License-Identifier: GPL-3.0-or-later
# What both programs read, installed under share/scriptal (their directory once installed), and
# the Debian package: cpack -G DEB in the build tree makes scriptal_<version>_<arch>.deb.

install(FILES
    ${PROJECT_SOURCE_DIR}/app/help/scriptaf.html
    ${PROJECT_SOURCE_DIR}/app/help/scriptae.html
    ${PROJECT_SOURCE_DIR}/app/help/main-window-en.png
    ${PROJECT_SOURCE_DIR}/app/help/report-en.png
    ${PROJECT_SOURCE_DIR}/app/help/main-window-fr.png
    ${PROJECT_SOURCE_DIR}/app/help/report-fr.png
    ${PROJECT_SOURCE_DIR}/app/help/drawing.png
    ${PROJECT_SOURCE_DIR}/app/help/drawing-fr.png
    ${PROJECT_SOURCE_DIR}/app/help/chart-en.png
    ${PROJECT_SOURCE_DIR}/app/help/chart-fr.png
    ${PROJECT_SOURCE_DIR}/app/sample/SAMPLE.BMP
    ${PROJECT_SOURCE_DIR}/batch/report.schema.json
    DESTINATION ${CMAKE_INSTALL_DATADIR}/scriptal)

# A real name and address for a package that leaves the machine: cpack refuses the placeholder
# (an address at localhost or example.*) unless SCRIPTAL_TEST_PACKAGE is on.
set(SCRIPTAL_PACKAGE_MAINTAINER "Scriptal developers <scriptal@localhost>"
    CACHE STRING "The Debian package's maintainer, \"Name <address>\"")
option(SCRIPTAL_TEST_PACKAGE "Let cpack make a package with a placeholder maintainer, for tests"
       OFF)
# CPack sees only CPACK_ variables; the tests' cpack sets it with -D.
set(CPACK_SCRIPTAL_TEST_PACKAGE ${SCRIPTAL_TEST_PACKAGE})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_checks.cmake)

# The package's documentation: copyright, changelog, where the user guides are.
find_program(SCRIPTAL_GZIP gzip REQUIRED)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/scriptal)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${PROJECT_SOURCE_DIR}/packaging/README.Debian DESTINATION ${doc})
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${changelog}
            -DPACKAGE=scriptal -DVERSION=${PROJECT_VERSION}
            -DMAINTAINER=${SCRIPTAL_PACKAGE_MAINTAINER}
            -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    COMMAND ${SCRIPTAL_GZIP} -9nf ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${doc})

# What lintian may say of this package and why it is so.
set(overrides
    "# The help command opens the user guides from the program's data directory (README.Debian)."
    "package-contains-documentation-outside-usr-share-doc [usr/share/scriptal/*]"
    "# Report texts kept as the program has always written them, and French words cut at their"
    "# accented letters (égard, présence)."
    "spelling-error-in-binary Agressivity Aggressivity [usr/*]"
    "spelling-error-in-binary Attachement Attachment [usr/*]"
    "spelling-error-in-binary beeing being [usr/*]"
    "spelling-error-in-binary gard guard [usr/*]"
    "spelling-error-in-binary sence sense [usr/*]"
    "# The memory information box's title and menu entry, as always written: both programs"
    "# and the batch tool's module carry the message catalogue (lintian names whichever case"
    "# it meets first)."
    "spelling-error-in-binary *nformations *nformation [usr/*]")
list(JOIN overrides "\n" overrides)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/scriptal.lintian-overrides "${overrides}\n")
install(FILES ${PROJECT_BINARY_DIR}/packaging/scriptal.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME scriptal)

# A stripped install (cpack's, cmake --install --strip) also drops the compiler's .comment
# section, which the programs never read; strip alone keeps it.
set(programs ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:scriptal-report>
             ${SCRIPTAL_MODULE_DIR}/$<TARGET_FILE_NAME:scriptal-gui>
             ${SCRIPTAL_MODULE_DIR}/$<TARGET_FILE_NAME:scriptal-batch>)
if(SCRIPTAL_BUILD_GUI)
    list(APPEND programs ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:scriptal>)
endif()
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${programs})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scriptal)
set(CPACK_PACKAGE_VENDOR Scriptal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SCRIPTAL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphological analysis of handwritten pages")
# The extended description, one line of the control file per list item.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Scriptal reads a scanned picture of a handwritten page (BMP or PCX),"
    "measures the handwriting (margins, line direction, median zone, spacing,"
    "slant, letters and words) and writes a graphological report in French or"
    "in English, every item marked out of 100."
    ""
    "The desktop program shows the pictures and the reports, prints them, saves"
    "them as text or copies them to the clipboard; scriptal-report writes the"
    "reports of many pictures from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, with their versions, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# TIFF and WebP pictures; the SVG chart (dpkg-shlibdeps finds it too, named for clarity).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, libqt6svg6")
# Links from the help window to web addresses open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
