# The platform's drawing benchmark: 10,000 FillRect calls and 60,000 LineTo segments on a
# 2000 x 2000 client surface inside one paint, next to a plain fill of as many pixels.
add_executable(paint_bench ${CMAKE_CURRENT_LIST_DIR}/paint_bench.cpp)
target_link_libraries(paint_bench PRIVATE pelmora_testing_headless benchmark::benchmark)
