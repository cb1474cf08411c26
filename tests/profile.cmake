# The profile file's program-level tests: the real program in a real X server, without and
# with a window manager.

if(PELMORA_QT)
  # A lock kept by another process neither stops the window from appearing nor is written past.
  add_test(NAME profile_locked_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_profile.sh $<TARGET_FILE:pelmora>)
  add_test(NAME profile_locked_openbox_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_profile.sh --wm $<TARGET_FILE:pelmora>)
  set_tests_properties(profile_locked_xvfb profile_locked_openbox_xvfb PROPERTIES TIMEOUT 90)
endif()

# The game's score entry killed at random moments, a hundred times.
pelmora_add_test(profile_killed_insertion_test SOURCES profile/killed_insertion_test.cpp
                 LIBS pelmora_profile pelmora_config_folder)

# The Linux and the Windows build entering results into one file at the same moment: the
# Windows build's profile_enter_score.exe lies beside the pelmora.exe that is named.
include(${CMAKE_CURRENT_LIST_DIR}/profile/enter_score.cmake)
if(PELMORA_WINDOWS_PROGRAM)
  get_filename_component(windows_build ${PELMORA_WINDOWS_PROGRAM} DIRECTORY)
  add_test(NAME profile_both_programs
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/both_programs.sh
                   $<TARGET_FILE:profile_enter_score> ${windows_build}/profile_enter_score.exe
                   ${CMAKE_BINARY_DIR}/wine-program)
  set_tests_properties(profile_both_programs PROPERTIES TIMEOUT 600
                       RESOURCE_LOCK wine_program_prefix)
endif()

# The programs the profile's tests under tests/profile/ use: another process's lock, and a
# window manager's question whether the window answers.
if(PELMORA_QT)
  add_executable(profile_hold_lock profile/hold_lock.cpp)
  add_executable(profile_ping_probe profile/ping_probe.cpp)
  target_link_libraries(profile_ping_probe PRIVATE xcb)
  set(record_tools $<TARGET_FILE:pelmora> $<TARGET_FILE:profile_hold_lock>
                   $<TARGET_FILE:profile_ping_probe>)
  # A won game entered into a full list with the lock held elsewhere, by each kind of holder,
  # under openbox and on a bare X server; and the lock let go part way through the entry.
  foreach(mode flock record both)
    add_test(NAME profile_locked_record_${mode}_openbox
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_record.sh openbox ${record_tools}
                     ${mode})
  endforeach()
  add_test(NAME profile_locked_record_both_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_record.sh none ${record_tools} both)
  foreach(release 0.5 1.4 3)
    add_test(NAME profile_lock_released_${release}s
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_record.sh openbox ${record_tools}
                     both --release ${release})
  endforeach()
endif()

# The same under Wine, for the real pelmora.exe: a holder that Wine's LockFileEx meets.
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  # The lock let go part way through the entry: "both|0.5" lets it go 0.5 s after Enter.
  foreach(run record| both| both|0.5 both|3)
    string(REPLACE "|" ";" parts "${run}|")
    list(GET parts 0 mode)
    list(GET parts 1 release)
    set(name profile_wine_locked_record_${mode})
    if(release)
      set(name profile_wine_lock_released_${release}s)
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                     "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                     "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program" "WINDOW_MANAGER=openbox"
                     "HOLD_LOCK=$<TARGET_FILE:profile_hold_lock>"
                     "PING_PROBE=$<TARGET_FILE:profile_ping_probe>" "LOCK_MODE=${mode}"
                     "RELEASE=${release}" ${CMAKE_CURRENT_LIST_DIR}/profile/wine_locked_record.sh)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_program_prefix)
  endforeach()
endif()
