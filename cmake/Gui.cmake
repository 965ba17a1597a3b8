# Libraries built on Qt: the command-line companion's core for now.
add_library(tervin_calc_lib STATIC tools/calc/TervinCalc.h tools/calc/TervinCalc.cpp)
target_link_libraries(tervin_calc_lib PUBLIC tervin_seepage tervin_numtext Qt6::Core)
target_include_directories(tervin_calc_lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tools/calc)
