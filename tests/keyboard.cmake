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
