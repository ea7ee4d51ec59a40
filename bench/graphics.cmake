# SPDX-License-Identifier: Zlib
# The graphics benchmarks: the drawing bracket, and lines, arcs, text, filled triangles and
# polygons (graphics_drawing, with drawing_ratios.sh to print its ratios), against their floor
# (QPainter) and against cairo and an SDL2 software renderer where those are installed; a region
# over the whole window against memset (graphics_fill, with fill_ratios.sh); the refresh latency and idle CPU under Xvfb
# (graphics_flush.sh); and compare_turtle.sh, which sets graphics_drawing's lines, circles and
# filled triangles against the same shapes drawn with Python's turtle (turtle_peer.py, under
# Xvfb); and a named picture read and drawn afresh against QImageReader and QPainter
# (graphics_picture). Run by hand, never by the test suite.
if(benchmark_FOUND)
    add_executable(graphics_bracket ${CMAKE_CURRENT_LIST_DIR}/graphics_bracket.cpp)
    target_include_directories(graphics_bracket PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(graphics_bracket PRIVATE vantry vantry_warnings benchmark::benchmark_main)
    add_executable(graphics_drawing ${CMAKE_CURRENT_LIST_DIR}/graphics_drawing.cpp)
    target_include_directories(graphics_drawing PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(graphics_drawing PRIVATE vantry vantry_warnings benchmark::benchmark_main)
    find_package(SDL2 QUIET)
    if(TARGET SDL2::SDL2)
        target_sources(graphics_drawing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sdl_peer.cpp)
        target_link_libraries(graphics_drawing PRIVATE SDL2::SDL2)
    else()
        message(STATUS "SDL2 not found: graphics_drawing runs without its SDL peer")
    endif()
    pkg_check_modules(CAIRO QUIET IMPORTED_TARGET cairo)
    if(CAIRO_FOUND)
        target_sources(graphics_drawing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/cairo_peer.cpp)
        target_link_libraries(graphics_drawing PRIVATE PkgConfig::CAIRO)
    else()
        message(STATUS "cairo not found: graphics_drawing runs without its cairo peer")
    endif()
    add_executable(graphics_fill ${CMAKE_CURRENT_LIST_DIR}/graphics_fill.cpp)
    target_include_directories(graphics_fill PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(graphics_fill PRIVATE vantry vantry_warnings benchmark::benchmark_main)
    add_executable(graphics_picture ${CMAKE_CURRENT_LIST_DIR}/graphics_picture.cpp)
    target_include_directories(graphics_picture PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(graphics_picture PRIVATE vantry vantry_warnings benchmark::benchmark_main)
endif()
vantry_add_program(graphics_flush ${CMAKE_CURRENT_LIST_DIR}/graphics_flush.cpp)
target_include_directories(graphics_flush PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_flush PRIVATE PkgConfig::XCB)
