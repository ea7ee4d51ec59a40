# The graphics library: its state and algorithms, and the drawing surface, window and timers
# under them over Qt. Included from the top-level CMakeLists.txt; its objects go into vantry.
add_library(vantry_graphics OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/arcs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bracket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mouse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_region.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_surface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saved_states.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/units.cpp
    ${CMAKE_CURRENT_LIST_DIR}/update_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp
)
target_include_directories(vantry_graphics PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_features(vantry_graphics PUBLIC cxx_std_20)
target_link_libraries(vantry_graphics PUBLIC vantry_framework PRIVATE vantry_warnings)
vantry_optimise_across(vantry_graphics)
