tervin_test(test_graph test_graph.cpp gui_main.cpp)
target_link_libraries(test_graph PRIVATE tervin_graph Qt6::Test)

tervin_test(test_windows test_windows.cpp test_picture.cpp test_picture_window.cpp gui_main.cpp
  test_damfile.cpp test_save_rights.cpp test_variants.cpp)
target_link_libraries(test_windows PRIVATE tervin_app Qt6::Test)
target_sources(test_windows PRIVATE test_picture_fem.cpp)
target_compile_definitions(test_windows PRIVATE TERVIN_EXE="$<TARGET_FILE:tervin>")
add_dependencies(test_windows tervin)
target_compile_definitions(test_windows PRIVATE TERVIN_CALC_EXE="$<TARGET_FILE:tervin-calc>")
add_dependencies(test_windows tervin-calc)

# The seepage strength window and the report dialog's questions.
target_sources(test_windows PRIVATE test_strength_window.cpp)

# Recent files and the user guide.
target_sources(test_windows PRIVATE test_recent_files.cpp test_guide.cpp)
target_compile_definitions(test_windows PRIVATE TERVIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TERVIN_CMAKE="${CMAKE_COMMAND}" TERVIN_BINARY_DIR="${PROJECT_BINARY_DIR}"
  TERVIN_GUIDE_PICTURES="$<TARGET_FILE:make-guide-pictures>")
add_dependencies(test_windows make-guide-pictures)
