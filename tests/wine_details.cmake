# Details of pelmora.exe under Wine that the player meets: help whose document is there but no
# browser shows it, reported over the main window; the program's icon in the dialogs' title
# bars; the dialogs' Japanese text in a locale that is not Japanese. In the Wine tests' prefix,
# taking turns, but the last in a prefix of its own, without their font settings.
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  foreach(scenario help_not_opened dialog_icon)
    add_test(NAME wine_${scenario}
             COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                     "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                     "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program" "WINDOW_MANAGER=none"
                     ${CMAKE_CURRENT_LIST_DIR}/windows/${scenario}.sh)
    set_tests_properties(wine_${scenario} PROPERTIES TIMEOUT 300
                         RESOURCE_LOCK wine_program_prefix)
  endforeach()
endif()
if(PELMORA_WINDOWS_PROGRAM)
  add_test(NAME wine_japanese_any_locale
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/windows/japanese_any_locale.sh
                   ${PELMORA_WINDOWS_PROGRAM} ${CMAKE_BINARY_DIR}/wine-plain)
  set_tests_properties(wine_japanese_any_locale PROPERTIES TIMEOUT 300
                       RESOURCE_LOCK wine_plain_prefix)
endif()
