# Install rules for every deliverable, the distribution folder the installer copies from
# (build/dist, laid out like an install), and the Debian package made from the same rules.
# The editor pair installs when its targets exist in this build.

set(VLM_SETUP_OUT ${CMAKE_BINARY_DIR}/setup)
set(VLM_SAMPLES ${VLM_SETUP_OUT}/Samples.vlm)
add_custom_command(OUTPUT ${VLM_SAMPLES}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-samples $<TARGET_FILE:vlmtool> ${VLM_SAMPLES}
  DEPENDS vlmtool ${CMAKE_SOURCE_DIR}/scripts/make-samples
  COMMENT "Making the sample library" VERBATIM)

# Menu entries and the type package of the system package name programs by bare name.
set(VLM_PACKAGE_SHARE ${VLM_SETUP_OUT}/package-share)
set(vlm_editor_flag "")
if(TARGET velledit)
  set(vlm_editor_flag --with-editor)
endif()
add_custom_command(OUTPUT ${VLM_PACKAGE_SHARE}/mime/packages/vellumine.xml
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VLM_PACKAGE_SHARE}
  COMMAND $<TARGET_FILE:vellumine-install> --package-entries ${VLM_PACKAGE_SHARE} ${vlm_editor_flag}
  DEPENDS vellumine-install VERBATIM)
# Compressed as Debian wants them (no time stamp, so the package is reproducible).
set(vlm_compressed ${VLM_SETUP_OUT}/changelog.gz)
add_custom_command(OUTPUT ${VLM_SETUP_OUT}/changelog.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/docs/changelog ${VLM_SETUP_OUT}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/changelog VERBATIM)
foreach(page vellumine vlmtool vlmtool-render vellumine-uninstall)
  add_custom_command(OUTPUT ${VLM_SETUP_OUT}/man/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VLM_SETUP_OUT}/man
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 ${VLM_SETUP_OUT}/man/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 VERBATIM)
  list(APPEND vlm_compressed ${VLM_SETUP_OUT}/man/${page}.1.gz)
endforeach()
add_custom_target(vellumine_setup_files ALL
  DEPENDS ${VLM_SAMPLES} ${VLM_PACKAGE_SHARE}/mime/packages/vellumine.xml ${vlm_compressed})

# vlmtool-render sits beside vlmtool, which starts it for the drawing commands.
install(TARGETS vellumine vlmtool vlmtool-render vellumine-uninstall RUNTIME DESTINATION bin)
if(TARGET velledit)
  # The editor finds its library beside the programs' folder wherever the prefix is.
  set_target_properties(velledit PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
  install(TARGETS velledit RUNTIME DESTINATION bin)
endif()
if(TARGET velleditcore)
  install(TARGETS velleditcore LIBRARY DESTINATION lib)
  # The editor's help pages sit beside its library.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/velledit-help/ DESTINATION lib/velledit-help)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/docs/manual.html DESTINATION share/doc/vellumine RENAME vellumine-manual.html)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/manual/ DESTINATION share/doc/vellumine/manual
        FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/docs/ReadMe.txt ${CMAKE_SOURCE_DIR}/docs/copyright
        DESTINATION share/doc/vellumine)
install(FILES ${VLM_SETUP_OUT}/changelog.gz DESTINATION share/doc/vellumine)
install(DIRECTORY ${VLM_SETUP_OUT}/man/ DESTINATION share/man/man1)
install(FILES ${VLM_SAMPLES} DESTINATION share/vellumine)
install(DIRECTORY ${VLM_PACKAGE_SHARE}/ DESTINATION share)
if(EXISTS ${CMAKE_SOURCE_DIR}/share/templates)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/templates/ DESTINATION "share/vellumine/HTML Templates")
endif()
# The installer belongs to the distribution folder only, not to the package.
install(TARGETS vellumine-install RUNTIME DESTINATION bin COMPONENT installer EXCLUDE_FROM_ALL)

set(VLM_DIST ${CMAKE_BINARY_DIR}/dist)
add_custom_target(vellumine_dist ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VLM_DIST}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${VLM_DIST}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${VLM_DIST} --component installer
  COMMENT "Assembling the distribution folder" VERBATIM)
add_dependencies(vellumine_dist vellumine vlmtool vlmtool-render vellumine-uninstall vellumine-install vellumine_setup_files)
foreach(editor_target velledit velleditcore)
  if(TARGET ${editor_target})
    add_dependencies(vellumine_dist ${editor_target})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumine)
set(CPACK_PACKAGE_VENDOR "Vellumine")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo library browser")
set(CPACK_PACKAGE_DESCRIPTION "Vellumine browses photo libraries: single .vlm files holding
each photo's pictures, sound recording and information, with a slide show,
mail and a photo editor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vellumine developers <developers@vellumine.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
