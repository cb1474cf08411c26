# The real program worked by the keyboard alone, with no click on any dialog: in Xvfb without a
# window manager, where the program hands the focus over itself, and under openbox.
if(PELMORA_QT)
  foreach(wm none openbox)
    add_test(NAME dialogs_keyboard_only_${wm}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/dialogs/keyboard_only.sh $<TARGET_FILE:pelmora>
                     ${wm})
    set_tests_properties(dialogs_keyboard_only_${wm} PROPERTIES TIMEOUT 180)
  endforeach()
endif()

# The mnemonic rule checked against the real dialog manager: C alone in the high-score list of
# pelmora.exe under Wine and of the Linux program. In the Wine tests' prefix, taking turns.
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  add_test(NAME wine_clear_by_letter
           COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                   "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                   "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program" "WINDOW_MANAGER=none"
                   ${CMAKE_CURRENT_LIST_DIR}/windows/clear_by_letter.sh)
  set_tests_properties(wine_clear_by_letter PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_program_prefix)
endif()
