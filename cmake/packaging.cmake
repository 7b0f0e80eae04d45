# What both programs read, installed under share/scriptal (their directory once installed), and
# the Debian package: cpack -G DEB in the build tree makes scriptal_<version>_<arch>.deb.

install(FILES
    ${PROJECT_SOURCE_DIR}/app/help/scriptaf.html
    ${PROJECT_SOURCE_DIR}/app/help/scriptae.html
    ${PROJECT_SOURCE_DIR}/app/sample/SAMPLE.BMP
    DESTINATION ${CMAKE_INSTALL_DATADIR}/scriptal)

set(SCRIPTAL_PACKAGE_MAINTAINER "Scriptal developers <scriptal@localhost>"
    CACHE STRING "The Debian package's maintainer")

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-image-formats-plugins)  # TIFF and WebP pictures
# The help command opens the user guides with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
