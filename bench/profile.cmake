# The profile file's cost: reads and writes on a realistic file, and an insertion into a
# full high-score table. Run: build/<dir>/bench/profile_bench
add_executable(profile_bench ${CMAKE_CURRENT_LIST_DIR}/profile_bench.cpp)
target_link_libraries(profile_bench PRIVATE pelmora_profile benchmark::benchmark)
