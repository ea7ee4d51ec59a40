# The console's window and text view, and the window, text and file services under them, over Qt.
# Included from console/CMakeLists.txt.
add_library(vantry_console_view OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/console_text_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mac_roman.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_file_handle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_text_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_text_view.h
    ${CMAKE_CURRENT_LIST_DIR}/qt_window.cpp
)
target_include_directories(vantry_console_view PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_features(vantry_console_view PUBLIC cxx_std_20)
target_link_libraries(vantry_console_view PUBLIC vantry_framework PRIVATE vantry_warnings)
