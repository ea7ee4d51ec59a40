# SPDX-License-Identifier: Zlib
# The console view's test programs: the text view driven with QtTest's key clicks over real pipes,
# the window on a known offscreen screen, Mac OS Roman, and the file handles; the reading of the
# program's output as a terminal reads it.

# A 1440 x 900 screen at 72 dpi, and a private runtime folder, as Qt wants one.
set(console_view_scratch ${CMAKE_CURRENT_BINARY_DIR}/console_view)
file(MAKE_DIRECTORY ${console_view_scratch}/runtime)
file(CHMOD ${console_view_scratch}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${console_view_scratch}/screen.json
     [=[{"screens":[{"name":"S0","x":0,"y":0,"width":1440,"height":900,"logicalDpi":72,"logicalBaseDpi":96,"dpr":1}]}]=])
vantry_add_test(console_view_test ${CMAKE_CURRENT_LIST_DIR}/console_view_test.cpp OWN_MAIN LABEL console TIMEOUT 120
    LIBRARIES vantry_console_view vantry_bridge vantry_terminal_output vantry_framework vantry_common Qt6::Test
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${console_view_scratch}/screen.json"
    ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${console_view_scratch}/runtime")

# A program's output read as a terminal reads it: no toolkit, no display.
vantry_add_test(terminal_output_test ${CMAKE_CURRENT_LIST_DIR}/terminal_output_test.cpp LABEL console
    LIBRARIES vantry_terminal_output vantry_common)

# The console window's text in the real app under a private X server, driven with xdotool.
vantry_add_program(console_probe ${CMAKE_CURRENT_LIST_DIR}/programs/console_probe.cpp)
vantry_add_cases(${CMAKE_CURRENT_LIST_DIR}/desktop/console_text_test.sh PREFIX desktop.console-
                 ARGS $<TARGET_FILE:console_probe> PROPERTIES LABELS desktop TIMEOUT 120)
