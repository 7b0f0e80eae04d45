# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes a package: a package for others names a real maintainer.
set(placeholder "@(localhost|example\\.[a-z]+|[^>]*\\.(invalid|test|example|localhost))>")
if(CPACK_PACKAGE_CONTACT MATCHES "${placeholder}"
   OR NOT CPACK_PACKAGE_CONTACT MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    if(NOT CPACK_SCRIPTAL_TEST_PACKAGE)
        message(FATAL_ERROR
            "The package's maintainer is \"${CPACK_PACKAGE_CONTACT}\": configure with "
            "-DSCRIPTAL_PACKAGE_MAINTAINER=\"Name <address>\", or -DSCRIPTAL_TEST_PACKAGE=ON for "
            "a package that only the tests use.")
    endif()
endif()
