# The model's benchmark: a whole new 99 x 99 game against the plain draws of its fill, and a
# move by two picks.
add_executable(model_bench ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp)
target_link_libraries(model_bench PRIVATE pelmora_model benchmark::benchmark_main)
