# Help in pelmora.exe under Wine when the document is there but no browser shows it: reported
# over the main window. In the Wine tests' prefix, taking turns.
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  add_test(NAME wine_help_not_opened
           COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                   "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                   "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program" "WINDOW_MANAGER=none"
                   ${CMAKE_CURRENT_LIST_DIR}/windows/help_not_opened.sh)
  set_tests_properties(wine_help_not_opened PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_program_prefix)
endif()
