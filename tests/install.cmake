# The installed tree under a prefix other than the configured one: the help document is found
# relative to the program, and a missing one is reported with the folders searched.

add_executable(help_lookup_probe ${CMAKE_CURRENT_LIST_DIR}/install/help_lookup_probe.cpp)
# The platform reads the resources it is linked with, so the two are one group.
target_link_libraries(help_lookup_probe
  PRIVATE pelmora_platform_api "$<LINK_GROUP:RESCAN,pelmora_resources,pelmora_testing_headless>")
add_test(NAME install_help_lookup
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/help_lookup.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:help_lookup_probe> ${CMAKE_INSTALL_BINDIR} ${PELMORA_INSTALL_DATADIR})
# Installs of this build tree take turns: each writes its manifest into the tree at its end.
set_tests_properties(install_help_lookup PROPERTIES TIMEOUT 120 RESOURCE_LOCK build_tree_install)

# The window's WM_CLASS and the desktop entry's StartupWMClass, on bare Xvfb and under openbox.
if(PELMORA_QT)
  add_test(NAME desktop_entry_wm_class
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/wm_class.sh $<TARGET_FILE:pelmora>
                   ${PROJECT_SOURCE_DIR}/packaging/pelmora.desktop)
  set_tests_properties(desktop_entry_wm_class PROPERTIES TIMEOUT 120)
endif()

# Installs removed again by their own uninstall scripts, leaving every tree as it was.
add_test(NAME install_remove COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/remove.sh ${CMAKE_BINARY_DIR}
                                     ${PELMORA_INSTALL_DATADIR})
set_tests_properties(install_remove PROPERTIES TIMEOUT 120 RESOURCE_LOCK build_tree_install)
