# SPDX-License-Identifier: Zlib
# The Debian package's Depends, taken from the system that builds it:
# Debian releases name their library packages differently (Debian 13's 64-bit time_t transition
# renamed several, and moved Qt's SVG plug-in into a package of its own), so a package is made
# on the release it is for.
#  - the run-time libraries a student's program links, as dpkg-shlibdeps reads them off a program
#    linked as a student's is, with the whole library (packaging/CPackDepends.cmake.in);
#  - the packages that hold the Qt plug-ins a program loads as it runs, found with dpkg -S: the
#    window's platform, the terminal host's invisible one, and the picture formats;
#  - the package that holds libdw, which a program loads when a report names its lines, found
#    with dpkg -S too;
#  - the packages that hold the tools a student's build needs (g++, CMake, make, pkg-config);
#  - the packages of the sanitizers' run-time libraries, which a checked build links (vantry run
#    --check, VANTRY_CHECKED): the compiler brings them today, but only by way of its own
#    dependencies;
#  - by name: the sound plug-ins and the fonts, and what vantry grade needs.
# Without dpkg-dev a package build stops; any other build leaves the Depends out.
find_program(VANTRY_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(VANTRY_DPKG_QUERY dpkg-query)
mark_as_advanced(VANTRY_DPKG_SHLIBDEPS VANTRY_DPKG_QUERY)
if(NOT VANTRY_DPKG_SHLIBDEPS OR NOT VANTRY_DPKG_QUERY)
    if(VANTRY_PACKAGE)
        message(FATAL_ERROR "Vantry: the package's dependencies are read with dpkg-shlibdeps: install dpkg-dev")
    endif()
    return()
endif()

set(depends)
# Debian keeps Qt's plug-ins beside its libraries, in qt6/plugins.
get_target_property(qt_core Qt6::Core LOCATION)
get_filename_component(plugins ${qt_core} DIRECTORY)
set(plugins ${plugins}/qt6/plugins)
string(REGEX MATCH "^[0-9]+\\.[0-9]+" qt_version ${Qt6_VERSION})
foreach(plugin platforms/libqxcb.so platforms/libqoffscreen.so
               imageformats/libqjpeg.so imageformats/libqgif.so imageformats/libqsvg.so)
    execute_process(COMMAND ${VANTRY_DPKG_QUERY} -S ${plugins}/${plugin}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE owner ERROR_QUIET)
    if(failed OR NOT owner MATCHES "^([^:, ]+)")
        message(FATAL_ERROR "Vantry: no installed package holds Qt's plug-in ${plugins}/${plugin}")
    endif()
    list(APPEND depends "${CMAKE_MATCH_1} (>= ${qt_version})")
endforeach()

# libdw, by its run-time name: the link-time name belongs to the development package.
find_library(VANTRY_LIBDW_RUNTIME NAMES libdw.so.1)
mark_as_advanced(VANTRY_LIBDW_RUNTIME)
execute_process(COMMAND ${VANTRY_DPKG_QUERY} -S ${VANTRY_LIBDW_RUNTIME}
                RESULT_VARIABLE failed OUTPUT_VARIABLE owner ERROR_QUIET)
if(NOT VANTRY_LIBDW_RUNTIME OR failed OR NOT owner MATCHES "^([^:, ]+)")
    message(FATAL_ERROR "Vantry: no installed package holds libdw.so.1 (Debian: libdw1)")
endif()
list(APPEND depends ${CMAKE_MATCH_1})

# The tools of a student's build, by the packages that hold them here (Debian 13 has pkg-config
# from pkgconf only), with the versions the build needs.
foreach(tool "g++ (>= 4:12)" "cmake (>= 3.25)" make pkg-config)
    string(REGEX MATCH "^[^ ]+" name "${tool}")
    string(REGEX MATCH " .*" version "${tool}")
    unset(path)
    find_program(path ${name} NO_CACHE)
    execute_process(COMMAND ${VANTRY_DPKG_QUERY} -S ${path} RESULT_VARIABLE failed OUTPUT_VARIABLE owner ERROR_QUIET)
    if(NOT path OR failed OR NOT owner MATCHES "^([^:, ]+)")
        message(FATAL_ERROR "Vantry: no installed package holds ${name}")
    endif()
    list(APPEND depends "${CMAKE_MATCH_1}${version}")
endforeach()
# The files the compiler links for -fsanitize=address,undefined, by the packages that hold them
# (Debian 12: libasan8, libubsan1).
foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE link OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${link}" file)
    execute_process(COMMAND ${VANTRY_DPKG_QUERY} -S ${file} RESULT_VARIABLE failed OUTPUT_VARIABLE owner ERROR_QUIET)
    if(NOT IS_ABSOLUTE "${link}" OR failed OR NOT owner MATCHES "^([^:, ]+)")
        message(FATAL_ERROR "Vantry: no installed package holds the sanitizers' ${runtime} (${file})")
    endif()
    list(APPEND depends ${CMAKE_MATCH_1})
endforeach()
# The fonts: DejaVu for "Default" and its kin, and URW's metric-compatible faces that "Times",
# "Helvetica", "Courier" (and "Arial", "Times New Roman") stand for where those are not installed.
list(APPEND depends gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35)
# What vantry grade runs on: Python with numpy and Pillow for the pictures, bubblewrap for the
# sandboxes, eu-stack for what a program that ran out of time was doing.
list(APPEND depends "python3 (>= 3.11)" python3-numpy python3-pil bubblewrap elfutils)
# Written into the file cpack reads as one quoted entry each, a package once.
set(seen)
set(VANTRY_DEBIAN_OTHER_DEPENDS)
foreach(entry IN LISTS depends)
    string(REGEX MATCH "^[^ ]+" name "${entry}")
    if(NOT name IN_LIST seen)
        list(APPEND seen ${name})
        string(APPEND VANTRY_DEBIAN_OTHER_DEPENDS " \"${entry}\"")
    endif()
endforeach()

# The libraries' packages are read when the package is made, off a program that holds the whole
# library, so that their lowest versions are those of the calls the library makes.
set(VANTRY_DEPENDS_PROBE ${CMAKE_CURRENT_BINARY_DIR}/depends)
configure_file(packaging/CPackDepends.cmake.in CPackDepends.cmake.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CPackDepends.cmake
              INPUT ${CMAKE_CURRENT_BINARY_DIR}/CPackDepends.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackDepends.cmake)
