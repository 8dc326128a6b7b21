# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build
# folder gives orphanix_VERSION_ARCH.deb with stripped programs and the dependencies
# that dpkg-shlibdeps finds.
set(ORPHANIX_PACKAGE_MAINTAINER "Orphanix contributors <maintainers@orphanix.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orphanix)
set(CPACK_PACKAGE_VENDOR "Orphanix contributors")
set(CPACK_PACKAGE_CONTACT ${ORPHANIX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the media files that no audio session uses")
set(CPACK_PACKAGE_DESCRIPTION
    "Orphanix reads an audio editor's session file, shows which media files the
session uses and which of them exist on disk, and lists the other files of the
session folder that no session uses, so that old takes, renders and peak files
can be moved to a quarantine folder: each file is copied, checked, and then its
source goes to the trash. It reads Cool Edit Pro and Adobe Audition sessions
(.ses, .sesx, Audition 3 .xml), Reaper projects (.rpp) and Vegas Pro projects
(.veg). Session files are only read, never written.

The package holds the desktop program orphanix and the command-line companion
orphanix-cli, for scripts and batch clean-up.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders made for the package's files get the usual 0755, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORPHANIX_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are only recommended by its libraries; without them the
# window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
