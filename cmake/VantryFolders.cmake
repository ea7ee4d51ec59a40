# SPDX-License-Identifier: Zlib
# cmake -DFROM=<source folder> -DTO=<program's folder> -P VantryFolders.cmake
#
# Run by vantry_add_program on every build: FROM's Pictures/ and Sounds/ appear in TO as links
# to them, so the program, which runs from its own folder, finds the files as they are now. A
# link whose folder has gone is removed; a real folder of that name in TO is left alone.
foreach(name Pictures Sounds)
    set(from "${FROM}/${name}")
    set(to "${TO}/${name}")
    if(from STREQUAL to)
        continue()  # Built in the source folder itself.
    endif()
    set(linked FALSE)
    if(IS_SYMLINK "${to}")
        file(READ_SYMLINK "${to}" target)
        if(target STREQUAL from)
            set(linked TRUE)
        endif()
    endif()
    if(IS_DIRECTORY "${from}")
        if(linked)
            continue()
        elseif(IS_SYMLINK "${to}" OR NOT EXISTS "${to}")
            file(REMOVE "${to}")
            file(CREATE_LINK "${from}" "${to}" SYMBOLIC RESULT failed)
            if(failed)  # Fine if another program of the same folder, built alongside, made it.
                file(READ_SYMLINK "${to}" target)
                if(NOT target STREQUAL from)
                    message(FATAL_ERROR "Cannot link ${to} to ${from}: ${failed}")
                endif()
            endif()
        else()
            message(WARNING "${to} is a folder of its own: the program uses it, not ${from}")
        endif()
    elseif(linked)
        file(REMOVE "${to}")
    endif()
endforeach()
