# The Windows layer's own test: win16.h's 16-bit meanings over the real interface, run under
# Wine with an X server of its own (the real dialog manager and windows need one). One program
# in one session, in a prefix of its own, so it never meets the other tests' Wine sessions.
add_executable(platform_win32_layer_test layer_test.cpp)
target_link_libraries(platform_win32_layer_test PRIVATE pelmora_platform_win32 GTest::gtest
                      GTest::gtest_main)
add_test(NAME platform_win32_layer_test
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with-display ${PROJECT_SOURCE_DIR}/cmake/wine-run
                 --prefix ${CMAKE_BINARY_DIR}/wine-layer $<TARGET_FILE:platform_win32_layer_test>)
set_tests_properties(platform_win32_layer_test PROPERTIES TIMEOUT 300)
