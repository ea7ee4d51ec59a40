# SPDX-License-Identifier: Zlib
# Installing Vantry (cmake --install build --prefix P) and packaging it (cpack -G DEB in the
# build folder). ./vantry.sh package makes the package from a build of its own, configured with
# VANTRY_PACKAGE: the library optimised, with debug info.
#
# Installed: the library (libvantry.a), the process entry (libvantry_main.a) and a checked
# build's (libvantry_checked_main.a), the public headers, the CMake package (find_package(Vantry),
# vantry_add_program), a pkg-config file (pkg-config --cflags --libs vantry), the vantry command
# (vantry run, vantry new, vantry grade) with the compile of student programs that both it and
# vantry_add_program use (vantry-compile, in libexec/vantry), and the README, the reference
# (docs/) and the example projects in the documentation folder.

include(GNUInstallDirs)  # With the layout set in CMakeLists.txt, before Qt's package sets one.
include(CMakePackageConfigHelpers)
set(vantry_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantry)

# What the library links, by soname (libQt6Widgets.so.6, ...): the files that the run-time
# packages hold, so that building a program needs none of the -dev packages. A part that comes
# to link another outside library adds it here (and its run-time package to the Depends below):
# package_test.sh's programs fail to link without it.
set(vantry_link_files)
foreach(qt Qt6::Widgets Qt6::Gui Qt6::Core)
    get_target_property(file ${qt} LOCATION)
    list(APPEND vantry_link_files ${file})
endforeach()
list(APPEND vantry_link_files ${XCB_LINK_LIBRARIES} ${FONTCONFIG_LINK_LIBRARIES} ${GST_LINK_LIBRARIES})
set(VANTRY_LINK_SONAMES)
foreach(file IN LISTS vantry_link_files)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed OR NOT dump MATCHES "\n *SONAME +([^\n]+)\n")
        message(FATAL_ERROR "Vantry: cannot read the soname of ${file}")
    endif()
    list(APPEND VANTRY_LINK_SONAMES -l:${CMAKE_MATCH_1})
endforeach()
list(REMOVE_DUPLICATES VANTRY_LINK_SONAMES)
list(JOIN VANTRY_LINK_SONAMES " " VANTRY_PC_LIBS)

# A program links with gold where there is one (binutils has it): most of a link is copying the
# library's debug info, which gold does in half the time of the default linker.
find_program(VANTRY_GOLD ld.gold)
mark_as_advanced(VANTRY_GOLD)
if(VANTRY_GOLD)
    set(VANTRY_LINK_OPTIONS -fuse-ld=gold)
    set(VANTRY_PC_LINK_OPTIONS "-fuse-ld=gold ")
endif()
# The division check's calls are the library's (errors/checks.cpp); a compiler that compiles and
# links in one command, seeing -fsanitize=integer-divide-by-zero, links its run-time library as
# well, which nothing then needs: only libraries that are used stay.
string(APPEND VANTRY_PC_LINK_OPTIONS "-Wl,--as-needed ")

install(TARGETS vantry vantry_main vantry_checked_main ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

configure_package_config_file(packaging/VantryConfig.cmake.in VantryConfig.cmake
    INSTALL_DESTINATION ${vantry_cmake_dir}
    PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBEXECDIR)
write_basic_package_version_file(VantryConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VantryConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VantryConfigVersion.cmake
              cmake/VantryProgram.cmake cmake/VantryFolders.cmake
        DESTINATION ${vantry_cmake_dir})

# The pkg-config file names the prefix it is installed under, which is known only then.
set(prefix @prefix@)  # Left for the second pass.
vantry_check_flags(checks)
list(JOIN checks " " VANTRY_PC_CHECKS)
vantry_checked_flags(checked)
list(JOIN checked " " VANTRY_PC_CHECKED)
configure_file(packaging/vantry.pc.in vantry.pc.in @ONLY)
install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/vantry.pc.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/vantry.pc\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/vantry.pc\")")

file(RELATIVE_PATH VANTRY_BIN_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
configure_file(packaging/vantry.in vantry @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/vantry DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS cmake/vantry-compile DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vantry)
# vantry grade: a Python program of its own beside its modules, which the vantry command runs,
# and the first process of its sealed runs.
install(TARGETS vantry-supervise RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vantry)
configure_file(grade/vantry-grade.in vantry-grade @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/vantry-grade DESTINATION ${CMAKE_INSTALL_DATADIR}/vantry/grade)
install(DIRECTORY grade/vantry_grade DESTINATION ${CMAKE_INSTALL_DATADIR}/vantry/grade
        FILES_MATCHING PATTERN "*.py" PATTERN __pycache__ EXCLUDE)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The reference with its pictures and example programs, where the README's links point.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN CMakeLists.txt EXCLUDE PATTERN tools EXCLUDE)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples PATTERN grading EXCLUDE PATTERN build EXCLUDE)
# Of the grading kit, what vantry grade needs: its guide and the sample assignment.
install(FILES examples/grading/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/grading)
install(DIRECTORY examples/grading/sample DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/grading)

# What Debian asks of every package: the licence in machine-readable form, a changelog and a
# manual page, the last two compressed as its tools expect (gzip -9, no name or time inside).
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
function(vantry_gzip input output)
    execute_process(COMMAND gzip -9nc ${input} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Vantry: cannot compress ${input}")
    endif()
endfunction()
configure_file(packaging/changelog.in changelog @ONLY)
vantry_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(packaging/vantry.1.in vantry.1 @ONLY)
vantry_gzip(${CMAKE_CURRENT_BINARY_DIR}/vantry.1 ${CMAKE_CURRENT_BINARY_DIR}/vantry.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vantry.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(packaging/Depends.cmake)

# The Debian package: vantry_<version>_<arch>.deb, for apt install ./vantry_*.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantry)
set(CPACK_PACKAGE_VENDOR Vantry)
set(CPACK_PACKAGE_CONTACT "Vantry developers <vantry@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "C++ teaching library: console, graphics and sounds for a student's Main()")
# The long description as Debian writes it (under the summary): lines of at most 80 characters,
# "." between paragraphs. The Depends are made in packaging/Depends.cmake.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vantry runs a beginner's C++ program, which defines int Main(), with cin,"
    "cout and cerr tied to a console window, and offers number and text"
    "conversions, a graphics window with a pen, pictures, the mouse, and named"
    "sounds. Without a display a program runs in the terminal, with settings"
    "for graders: snapshots, frames, a script for the mouse and a virtual clock."
    "."
    "The package holds the prebuilt library, its headers, a CMake package"
    "(find_package(Vantry)), a pkg-config file and the vantry command (vantry"
    "run, vantry new, and vantry grade, which builds and runs a class's"
    "submissions sealed off from each other and reports their points), and"
    "brings the compiler, CMake and the run-time libraries that programs need.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)  # The library keeps its debug info.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gdb, gstreamer1.0-alsa")
include(CPack)
