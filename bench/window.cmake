# The board view's benchmark: a full paint of the largest board in a 2000 x 2000 client, the
# paint that follows one move, and a plain fill of the same pixels, on the headless backend.
# bench/startup.sh times the real program's start against an empty Qt window.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_include_directories(window_bench PRIVATE
  ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/window ${PROJECT_SOURCE_DIR}/resources)
target_link_libraries(window_bench PRIVATE pelmora_platform_api benchmark::benchmark_main)
pelmora_link_game(window_bench pelmora_testing_headless)
