# The game's score entry as a program of its own (the Linux and the Windows build each make
# one), which tests/profile/both_programs.sh runs side by side on one file.
add_executable(profile_enter_score ${CMAKE_CURRENT_LIST_DIR}/enter_score.cpp)
target_link_libraries(profile_enter_score PRIVATE pelmora_profile pelmora_platform_profile)
