add_executable(bench_graph bench_graph.cpp)
target_link_libraries(bench_graph PRIVATE tervin_picture benchmark::benchmark)
