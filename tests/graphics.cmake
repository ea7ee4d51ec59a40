# The graphics library's tests: before InitGraphics, with no window system, and with a window
# on a known offscreen screen at 72 and at 96 pixels per inch.
find_package(Qt6 REQUIRED COMPONENTS Test)

set(graphics_scratch ${CMAKE_CURRENT_BINARY_DIR}/graphics)
file(MAKE_DIRECTORY ${graphics_scratch}/runtime)
file(CHMOD ${graphics_scratch}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

vantry_unit_test(graphics_guard_test ${CMAKE_CURRENT_LIST_DIR}/graphics_guard_test.cpp)

add_executable(graphics_core_test ${CMAKE_CURRENT_LIST_DIR}/graphics_core_test.cpp)
target_include_directories(graphics_core_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_core_test PRIVATE vantry vantry_warnings GTest::gtest_main)
gtest_discover_tests(graphics_core_test DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS unit ENVIRONMENT "TEST_SCRATCH=${graphics_scratch}")

add_executable(graphics_drawing_test ${CMAKE_CURRENT_LIST_DIR}/graphics_drawing_test.cpp)
target_include_directories(graphics_drawing_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_drawing_test PRIVATE vantry vantry_warnings GTest::gtest_main)
gtest_discover_tests(graphics_drawing_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit TIMEOUT 60)

add_executable(graphics_region_test ${CMAKE_CURRENT_LIST_DIR}/graphics_region_test.cpp)
target_include_directories(graphics_region_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_region_test PRIVATE vantry vantry_warnings GTest::gtest_main)
gtest_discover_tests(graphics_region_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit TIMEOUT 60)

add_executable(graphics_picture_test ${CMAKE_CURRENT_LIST_DIR}/graphics_picture_test.cpp)
target_include_directories(graphics_picture_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_picture_test PRIVATE vantry vantry_warnings GTest::gtest_main Qt6::Gui)
gtest_discover_tests(graphics_picture_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit TIMEOUT 60)

add_executable(graphics_window_test ${CMAKE_CURRENT_LIST_DIR}/graphics_window_test.cpp)
target_include_directories(graphics_window_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_window_test PRIVATE vantry vantry_warnings GTest::gtest Qt6::Test)
foreach(dpi 72 96)
    file(WRITE ${graphics_scratch}/screen${dpi}.json
         "{\"screens\":[{\"name\":\"S0\",\"x\":0,\"y\":0,\"width\":1440,\"height\":900,\"logicalDpi\":${dpi},\"logicalBaseDpi\":96,\"dpr\":1}]}")
    gtest_discover_tests(graphics_window_test DISCOVERY_MODE PRE_TEST TEST_PREFIX "dpi${dpi}."
        PROPERTIES LABELS graphics TIMEOUT 60
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${graphics_scratch}/screen${dpi}.json"
                   ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${graphics_scratch}/runtime")
endforeach()

# The window host under a private X server at a pinned resolution, and the terminal host.
vantry_add_program(graphics_probe ${CMAKE_CURRENT_LIST_DIR}/programs/graphics_probe.cpp)
set(graphics_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop/graphics_test.sh)
foreach(dpi 72 96)
    foreach(case window clicks pointer pauses exit quit-waiting)
        add_test(NAME desktop.graphics.${case}.${dpi} COMMAND ${graphics_desktop} ${case} ${dpi} $<TARGET_FILE:graphics_probe>)
        set_tests_properties(desktop.graphics.${case}.${dpi} PROPERTIES LABELS desktop TIMEOUT 120)
    endforeach()
endforeach()
# Rounds of a long line taken in on one shared CPU.
foreach(dpi 72 96)
    add_test(NAME desktop.graphics.window-busy.${dpi} COMMAND ${graphics_desktop} window-busy ${dpi} $<TARGET_FILE:graphics_probe>)
    set_tests_properties(desktop.graphics.window-busy.${dpi} PROPERTIES LABELS desktop TIMEOUT 300)
endforeach()
add_test(NAME desktop.graphics.quit-drawing COMMAND ${graphics_desktop} quit-drawing 72 $<TARGET_FILE:graphics_probe>)
set_tests_properties(desktop.graphics.quit-drawing PROPERTIES LABELS desktop TIMEOUT 600)
foreach(case snapshot sizes)
    add_test(NAME graphics_host.${case} COMMAND ${graphics_desktop} ${case} 72 $<TARGET_FILE:graphics_probe>)
    set_tests_properties(graphics_host.${case} PROPERTIES LABELS host TIMEOUT 60)
endforeach()

# A whole drawing in both hosts: the window's pixels read back from the X server equal the
# terminal host's snapshot.
vantry_add_program(house ${CMAKE_CURRENT_LIST_DIR}/programs/house.cpp)
foreach(system cartesian screen)
    add_test(NAME desktop.house.${system} COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop/house_test.sh ${system} $<TARGET_FILE:house>)
    set_tests_properties(desktop.house.${system} PROPERTIES LABELS desktop TIMEOUT 120)
endforeach()

# Text and saved states, with no window system; the test program sets up its own font settings.
add_executable(graphics_text_test ${CMAKE_CURRENT_LIST_DIR}/graphics_text_test.cpp)
target_include_directories(graphics_text_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(graphics_text_test PRIVATE vantry vantry_warnings GTest::gtest_main)
gtest_discover_tests(graphics_text_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit TIMEOUT 60)

# A picture and a sound in both hosts, with a private X server and audio server.
vantry_add_program(media ${CMAKE_CURRENT_LIST_DIR}/programs/media.cpp)
add_test(NAME desktop.media COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop/media_test.sh $<TARGET_FILE:media>)
set_tests_properties(desktop.media PROPERTIES LABELS desktop TIMEOUT 120)
