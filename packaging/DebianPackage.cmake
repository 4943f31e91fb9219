# The Debian package: `cpack -G DEB` in the build folder makes velmora_<version>_<arch>.deb of
# what the install rules put under /usr. Its library dependencies are found by dpkg-shlibdeps
# from what the executable links; the fonts that "Arial" maps to come on top.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorvel Group")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "prepares the submission forms of a program for many download sites")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora is a desktop tool for authors who publish a program on many download
sites. Every site asks for the same facts (company, author, application,
download addresses, description) in a layout of its own. The facts are typed
once into 81 lines, each wrapped in a before text and an after text; the lines
are dragged into each site's order, and the joined text is previewed and
exported as a text file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)

include(CPack)
