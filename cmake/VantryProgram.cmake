# SPDX-License-Identifier: Zlib
# vantry_add_program(<target> <source>...)
#
# Builds a student program (sources that define `int Main()`) into an executable that Vantry
# hosts. Works from a project that has found the installed Vantry (find_package(Vantry)) and
# from one that has added its sources with add_subdirectory.
#
# - With no build type, the program is compiled optimised and with debug info (-O2 -g), with
#   Vantry's warnings.
# - The Pictures/ and Sounds/ folders beside the program's sources (the folder of the
#   CMakeLists.txt that calls this) are linked beside the built program, which runs from its own
#   folder, on every build: DrawNamedPicture("cat.png") finds Pictures/cat.png.
# - A source that defines main instead of Main stops the build with one line saying so.
function(vantry_add_program target)
    if(NOT ARGN)
        message(FATAL_ERROR "vantry_add_program(${target}): give the program's source files")
    endif()
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE Vantry::main Vantry::vantry Vantry::warnings)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:>:-O2;-g>")

    add_custom_target(${target}_folders
        COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_CURRENT_SOURCE_DIR} -DTO=$<TARGET_FILE_DIR:${target}>
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VantryFolders.cmake
        VERBATIM)
    add_dependencies(${target} ${target}_folders)
endfunction()
