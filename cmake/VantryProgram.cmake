# SPDX-License-Identifier: Zlib
# vantry_add_program(<target> <source>...)
#
# Builds a student program (sources that define `int Main()`) into an executable that Vantry
# hosts. Works from a project that has found the installed Vantry (find_package(Vantry)) and
# from one that has added its sources with add_subdirectory.
#
# - With no build type, the program is compiled optimised and with debug info (-O2 -g), with
#   Vantry's warnings.
# - It is built with the standard library's index checks, and a division by zero stays one
#   (VANTRY_CHECKS, below); its functions call each other as in any program (inlined where that
#   pays), although Qt has its code built position-independent.
# - The Pictures/ and Sounds/ folders beside the program's sources (the folder of the
#   CMakeLists.txt that calls this) are linked beside the built program, which runs from its own
#   folder, on every build: DrawNamedPicture("cat.png") finds Pictures/cat.png.
# - A source that defines main instead of Main stops the build with one line saying so, and so
#   does a Main that can end without return 0 (vantry_program_code, below).
# - With VANTRY_CHECKED (below) it is a checked build, which stops at a memory mistake, a leak or
#   undefined arithmetic with a short report; compiled with -O1 -g when there is no build type.
function(vantry_add_program target)
    if(NOT ARGN)
        message(FATAL_ERROR "vantry_add_program(${target}): give the program's source files")
    endif()
    add_executable(${target} ${ARGN})
    if(VANTRY_CHECKED)
        vantry_checked_flags(checked)
        target_link_libraries(${target} PRIVATE Vantry::checked_main Vantry::vantry Vantry::warnings)
        target_compile_options(${target} PRIVATE ${checked} "$<$<CONFIG:>:-O1>")
        target_link_options(${target} PRIVATE ${checked})
    else()
        target_link_libraries(${target} PRIVATE Vantry::main Vantry::vantry Vantry::warnings)
        target_compile_options(${target} PRIVATE "$<$<CONFIG:>:-O2;-g>")
    endif()
    vantry_program_code(${target})

    add_custom_target(${target}_folders
        COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_CURRENT_SOURCE_DIR} -DTO=$<TARGET_FILE_DIR:${target}>
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VantryFolders.cmake
        VERBATIM)
    add_dependencies(${target} ${target}_folders)
endfunction()

# The checks every student program is built with unless VANTRY_CHECKS is OFF: the standard
# library's own checks of an index and the like ([] on a vector, string or array past its end,
# front() of an empty one), which stop the program at the mistake instead of letting it read or
# write past the end, saying what it was (vantry/checks.h); debug information, whatever the build
# type, from which a report names the program's own line; a check before each division of whole
# numbers, which the library answers (errors/checks.cpp: "integer division by zero" and SIGFPE,
# where the optimiser would have made 0 / 0 a 0, or a trap); and a write through a null pointer
# left as the processor's fault (SIGSEGV), instead of the trap (SIGILL) the optimiser puts in its
# place on a path where it can prove one. They cost next to nothing; packaging/ hands the same
# flags to pkg-config.
option(VANTRY_CHECKS "Build Vantry programs with the standard library's index checks and faults left as they are" ON)
function(vantry_check_flags result)
    set(flags -g -D_GLIBCXX_ASSERTIONS -include vantry/checks.h
              -fsanitize=integer-divide-by-zero -fno-sanitize-recover=integer-divide-by-zero)
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        list(APPEND flags -fno-isolate-erroneous-paths-dereference -fno-isolate-erroneous-paths-attribute)
    endif()
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

# A checked build of the student's programs, for the mistakes that do not stop a program by
# themselves: AddressSanitizer (a read or write past the end of a block, an array or a variable,
# a use after delete, a double delete, the program's leaks when Main returns) and
# UndefinedBehaviorSanitizer (signed overflow, a bad shift, a null pointer, a misaligned access,
# an index out of an array's bounds, a division by zero). Either stops the program at once with
# the short form of Vantry's other reports, the Error line and the student's lines, then the
# file that keeps the sanitizer's whole report. The program is compiled and linked with the
# sanitizers and takes Vantry::checked_main in place of Vantry::main; the library is not
# instrumented. UBSan's check of an object's size is left out: ASan reports the same mistakes
# with their block. Read by vantry_add_program when it is called (so that a folder may set it
# for its programs alone); packaging/ hands the same flags to pkg-config (vantry run --check).
# Not VANTRY_SANITIZE, which builds Vantry itself with the sanitizers.
option(VANTRY_CHECKED "Build Vantry programs with AddressSanitizer and UBSan, which stop a program at a memory mistake, a leak or undefined arithmetic with a short report" OFF)
function(vantry_checked_flags result)
    set(${result} -fsanitize=address,undefined -fno-sanitize=object-size -fno-sanitize-recover=all
                  -fno-omit-frame-pointer -g PARENT_SCOPE)
endfunction()

# vantry_program_code(<target>)
#
# Code that goes into a program only (a student program's sources, or an object library of
# them): built with the checks above, and told that its functions cannot be replaced at run
# time. Qt asks for -fPIC, under which the compiler takes every function with external linkage
# to be replaceable by a shared library and so never inlines one into another (a student's
# pow() called in a loop stays a call); nothing can replace a program's own functions.
#
# A function that returns a value but can run off its end is an error, not a warning: C++ lets
# main do that, and a Main written like a main then runs on past its end into whatever code
# follows it. vantry.h says the same to every file that includes it. With GCC each compile goes
# through vantry-compile, which says it for Main in a student's words, and then through the
# launcher the project has set, if any (ccache, say).
function(vantry_program_code target)
    if(VANTRY_CHECKS)
        vantry_check_flags(flags)
        target_compile_options(${target} PRIVATE ${flags})
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -fno-semantic-interposition -Werror=return-type)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        get_property(compile GLOBAL PROPERTY VANTRY_COMPILE)  # the installed one (VantryConfig.cmake)
        if(NOT compile)
            set(compile ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vantry-compile)
        endif()
        get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
        if(NOT launcher)
            set(launcher)
        endif()
        if(NOT compile IN_LIST launcher)
            list(PREPEND launcher ${compile})
            set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
        endif()
    endif()
endfunction()
