# SPDX-License-Identifier: GPL-3.0-or-later
# Manual pages: the build's version written into the page, installed gzip-compressed as
# Debian's policy asks (man reads both).
find_program(SCRIPTAL_GZIP gzip REQUIRED)

# Installs PAGE (e.g. scriptal.1, in the current source directory) to its section of the manual;
# the uncompressed page stays in the current binary directory for the tests.
function(scriptal_install_manual_page page)
    configure_file(${page} ${page} @ONLY)
    get_filename_component(section ${page} LAST_EXT)
    string(SUBSTRING ${section} 1 -1 section)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    # -n: no name nor time stamp in the header, so that the package is reproducible; -k keeps
    # the page.
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${SCRIPTAL_GZIP} -9nkf ${page}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${page}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
    add_custom_target(manual_page_${page} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
