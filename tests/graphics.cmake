# SPDX-License-Identifier: Zlib
# The graphics library's tests: before InitGraphics, with no window system, and with a window
# on a known offscreen screen at 72 and at 96 pixels per inch.
set(graphics_scratch ${CMAKE_CURRENT_BINARY_DIR}/graphics)
file(MAKE_DIRECTORY ${graphics_scratch}/runtime)
file(CHMOD ${graphics_scratch}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

vantry_add_test(graphics_guard_test ${CMAKE_CURRENT_LIST_DIR}/graphics_guard_test.cpp)
vantry_add_test(graphics_core_test ${CMAKE_CURRENT_LIST_DIR}/graphics_core_test.cpp)
vantry_add_test(graphics_drawing_test ${CMAKE_CURRENT_LIST_DIR}/graphics_drawing_test.cpp)
vantry_add_test(graphics_region_test ${CMAKE_CURRENT_LIST_DIR}/graphics_region_test.cpp)
vantry_add_test(graphics_shapes_test ${CMAKE_CURRENT_LIST_DIR}/graphics_shapes_test.cpp)
vantry_add_test(graphics_direct_paths_test ${CMAKE_CURRENT_LIST_DIR}/graphics_direct_paths_test.cpp)
vantry_add_test(graphics_picture_test ${CMAKE_CURRENT_LIST_DIR}/graphics_picture_test.cpp LIBRARIES vantry Qt6::Gui)

vantry_add_test(graphics_window_test ${CMAKE_CURRENT_LIST_DIR}/graphics_window_test.cpp OWN_MAIN DISCOVER_LATER
                LIBRARIES vantry Qt6::Test)
foreach(dpi 72 96)
    file(WRITE ${graphics_scratch}/screen${dpi}.json
         "{\"screens\":[{\"name\":\"S0\",\"x\":0,\"y\":0,\"width\":1440,\"height\":900,\"logicalDpi\":${dpi},\"logicalBaseDpi\":96,\"dpr\":1}]}")
    vantry_discover_tests(graphics_window_test PREFIX "dpi${dpi}." LABEL graphics
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${graphics_scratch}/screen${dpi}.json"
        ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${graphics_scratch}/runtime")
endforeach()

# The window host under a private X server at a pinned resolution, and the terminal host.
vantry_add_program(graphics_probe ${CMAKE_CURRENT_LIST_DIR}/programs/graphics_probe.cpp)
# The cases of tests/desktop/graphics_test.sh: at both resolutions unless their group says
# otherwise.
set(graphics_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop/graphics_test.sh)
foreach(dpi 72 96)
    vantry_add_cases(${graphics_desktop} PREFIX desktop.graphics. SUFFIX .${dpi} ARGS ${dpi} $<TARGET_FILE:graphics_probe>
                     PROPERTIES LABELS desktop TIMEOUT 120)
endforeach()
# At 72 dpi only: the windows placed with a window manager's frames around them, the random
# numbers' seed and the time since the start in the window host.
vantry_add_cases(${graphics_desktop} GROUP 72 PREFIX desktop.graphics. ARGS 72 $<TARGET_FILE:graphics_probe>
                 PROPERTIES LABELS desktop TIMEOUT 120)
# Rounds of a long line taken in on one shared CPU: alone, so that no other test shares it.
vantry_add_cases(${graphics_desktop} GROUP serial PREFIX desktop.graphics. ARGS 72 $<TARGET_FILE:graphics_probe>
                 PROPERTIES LABELS desktop TIMEOUT 300 RUN_SERIAL TRUE)
vantry_add_cases(${graphics_desktop} GROUP long PREFIX desktop.graphics. ARGS 72 $<TARGET_FILE:graphics_probe>
                 PROPERTIES LABELS desktop TIMEOUT 600)
# The terminal host's snapshots, with no X server.
vantry_add_cases(${graphics_desktop} GROUP terminal PREFIX graphics_host. ARGS 72 $<TARGET_FILE:graphics_probe>
                 PROPERTIES LABELS host TIMEOUT 60)

# A whole drawing in both hosts: the window's pixels read back from the X server equal the
# terminal host's snapshot.
vantry_add_program(house ${CMAKE_CURRENT_LIST_DIR}/programs/house.cpp)
foreach(system cartesian screen)
    add_test(NAME desktop.house.${system} COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop/house_test.sh ${system} $<TARGET_FILE:house>)
    set_tests_properties(desktop.house.${system} PROPERTIES LABELS desktop TIMEOUT 120)
endforeach()

# Text and saved states, with no window system; the test program sets up its own font settings.
vantry_add_test(graphics_text_test ${CMAKE_CURRENT_LIST_DIR}/graphics_text_test.cpp)

# A picture and a sound in both hosts, with a private X server and audio server.
vantry_add_program(media ${CMAKE_CURRENT_LIST_DIR}/programs/media.cpp)
add_test(NAME desktop.media COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop/media_test.sh $<TARGET_FILE:media>)
set_tests_properties(desktop.media PROPERTIES LABELS desktop TIMEOUT 120)

# The graphics window on a desktop: quitting and typing from it, its keys read by the program,
# its controls under a window manager, a window larger than the screen, a drag from outside,
# scaled screens, the display going away.
set(window_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop/window_test.sh)
vantry_add_cases(${window_desktop} PREFIX desktop.window. ARGS $<TARGET_FILE:graphics_probe> $<TARGET_FILE:house>
                 PROPERTIES LABELS desktop TIMEOUT 120)

# The pen width and smoothing, with no window system, against QPainter's own wide and smooth drawing.
vantry_add_test(graphics_pen_test ${CMAKE_CURRENT_LIST_DIR}/graphics_pen_test.cpp LIBRARIES vantry Qt6::Gui)
