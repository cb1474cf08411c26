# Size changes of the real window on an X server next to an empty Qt window's, and the full
# paint through the Qt backend (bench/ratios.sh runs it under Xvfb).
if(TARGET pelmora_platform_qt)
  add_executable(resize_bench ${CMAKE_CURRENT_LIST_DIR}/resize_bench.cpp)
  target_include_directories(resize_bench PRIVATE
    ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/window ${PROJECT_SOURCE_DIR}/resources
    ${PROJECT_SOURCE_DIR}/platform/qt)
  target_link_libraries(resize_bench PRIVATE pelmora_platform_api benchmark::benchmark_main)
  pelmora_link_game(resize_bench pelmora_testing_qt)
endif()
