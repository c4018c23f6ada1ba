# What `make install` and the Debian package put on a user's system: both programs
# with their manual pages and, with the window, its desktop entry, its icon and the
# MIME type of the program files it opens.
set(PRAVIX_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS pravix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pravix-cli-plot)
  install(TARGETS pravix-cli-plot RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pravix)
endif()
set(PRAVIX_MAN_PAGES pravix-cli)

if(TARGET pravix)
  install(TARGETS pravix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND PRAVIX_MAN_PAGES pravix)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pravix.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pravix-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME pravix.xml)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pravix.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The PNG sizes are drawn from the one SVG, so they can never disagree with it.
  find_program(PRAVIX_RSVG_CONVERT rsvg-convert REQUIRED)
  set(PRAVIX_ICON_PNGS "")
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PRAVIX_PACKAGING_OUT}/icons/${size}x${size}/pravix.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PRAVIX_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND ${PRAVIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_LIST_DIR}/pravix.svg
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pravix.svg VERBATIM)
    list(APPEND PRAVIX_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(pravix_icons ALL DEPENDS ${PRAVIX_ICON_PNGS})

  # Help opens the README's manual in the desktop's browser: a page made from the
  # README at build time, with the README's pictures beside it. The build tree keeps
  # it beside the program, an install in the documentation folder.
  add_executable(pravix_manual_page ${CMAKE_CURRENT_LIST_DIR}/ManualPage.cpp)
  target_link_libraries(pravix_manual_page PRIVATE Qt6::Gui pravix_warnings)
  get_target_property(PRAVIX_GUI_BINARY_DIR pravix BINARY_DIR)
  set(PRAVIX_MANUAL_DIR ${PRAVIX_GUI_BINARY_DIR}/doc)
  file(GLOB PRAVIX_MANUAL_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
  add_custom_command(OUTPUT ${PRAVIX_MANUAL_DIR}/manual.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PRAVIX_MANUAL_DIR}/docs
    COMMAND ${CMAKE_COMMAND} -E copy ${PRAVIX_MANUAL_PICTURES} ${PRAVIX_MANUAL_DIR}/docs
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:pravix_manual_page>
            ${PROJECT_SOURCE_DIR}/README.md ${PRAVIX_MANUAL_DIR}/manual.html
    DEPENDS pravix_manual_page ${PROJECT_SOURCE_DIR}/README.md ${PRAVIX_MANUAL_PICTURES} VERBATIM)
  add_custom_target(pravix_manual ALL DEPENDS ${PRAVIX_MANUAL_DIR}/manual.html)
  install(FILES ${PRAVIX_MANUAL_DIR}/manual.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pravix)
  install(FILES ${PRAVIX_MANUAL_PICTURES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pravix/docs)

  # A system-wide install is seen by the desktop only after its caches are rebuilt;
  # a staged install (DESTDIR, the package) leaves that to the target system.
  install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
      set(data \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
      execute_process(COMMAND update-mime-database \"\${data}/mime\" OUTPUT_QUIET ERROR_QUIET)
      execute_process(COMMAND update-desktop-database -q \"\${data}/applications\" OUTPUT_QUIET ERROR_QUIET)
      execute_process(COMMAND gtk-update-icon-cache -q -t -f \"\${data}/icons/hicolor\" OUTPUT_QUIET ERROR_QUIET)
    endif()")
endif()

set(PRAVIX_MAN_GZ "")
foreach(page ${PRAVIX_MAN_PAGES})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.1 ${PRAVIX_PACKAGING_OUT}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${PRAVIX_PACKAGING_OUT}/${page}.1.gz
    COMMAND gzip -9 -n -k -f ${PRAVIX_PACKAGING_OUT}/${page}.1
    DEPENDS ${PRAVIX_PACKAGING_OUT}/${page}.1 VERBATIM)
  list(APPEND PRAVIX_MAN_GZ ${PRAVIX_PACKAGING_OUT}/${page}.1.gz)
endforeach()
add_custom_target(pravix_man_pages ALL DEPENDS ${PRAVIX_MAN_GZ})
install(FILES ${PRAVIX_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file and the changelog a Debian package carries, in the formats
# its tools read; both land in the package's documentation folder, and a plain
# install gets them too. The changelog is dated once per release, so two builds
# of one version give the same bytes.
set(PRAVIX_PACKAGE_MAINTAINER "Pravix developers <pravix@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(PRAVIX_PACKAGE_LICENSE "proprietary"
    CACHE STRING "Licence name of the copyright file")
set(PRAVIX_CHANGELOG_DATE "Thu, 31 Dec 2026 12:00:00 +0000")
set(PRAVIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pravix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PRAVIX_PACKAGING_OUT}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PRAVIX_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${PRAVIX_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9 -n -k -f ${PRAVIX_PACKAGING_OUT}/changelog
  DEPENDS ${PRAVIX_PACKAGING_OUT}/changelog VERBATIM)
add_custom_target(pravix_changelog ALL DEPENDS ${PRAVIX_PACKAGING_OUT}/changelog.gz)
install(FILES ${PRAVIX_PACKAGING_OUT}/copyright ${PRAVIX_PACKAGING_OUT}/changelog.gz
        DESTINATION ${PRAVIX_DOC_DIR})

# `make package`: a Debian package whose dependencies dpkg-shlibdeps reads from the
# programs themselves (Qt 6, the C++ runtime). Debian's libqt6gui6 carries the xcb
# and offscreen platform plugins, so nothing beyond the linked libraries is needed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pravix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Pravix builds electronic cam profiles from sectors of sine, offset sine and
piecewise polynomial motion laws, plots them and writes them as controller
BASIC programs. pravix-cli lists, saves and draws the same profiles without
a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PRAVIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
