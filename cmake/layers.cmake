# The folders' libraries' links written down for the layers test, and the rules on them that
# concern Qt and files rather than the folders' order.
#
# A core folder's library links neither Qt's widgets nor its GUI (what it links of the program
# is below it, and so core too, since the core folders come first), and a library holds the files
# of its own folder only: a library that breaks one of these stops the configuration with the
# reason.
#
# layers.txt in the build tree says, for each folder from the lowest: the folder, its library,
# core or widgets, and the folders its library links (PUBLIC and PRIVATE alike), in the order of
# ostrevan_folders. scripts/check-layers.sh, the layers test, reads it: each library may link only
# folders below its own, and a file may include the headers of its own folder and of those it
# links, and nothing else of the program.
set(layers_text "")
foreach(folder IN LISTS ostrevan_folders)
    set(library ostrevan_${folder})
    if(NOT TARGET ${library})
        message(FATAL_ERROR "${folder}/CMakeLists.txt declares no library ${library}")
    endif()
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
        set(links "")
    endif()
    set(kind widgets)
    if(folder IN_LIST ostrevan_core_folders)
        set(kind core)
    endif()
    foreach(link IN LISTS links)
        if(kind STREQUAL core AND link MATCHES "^Qt6::(Gui|Widgets|OpenGL|OpenGLWidgets)$")
            message(FATAL_ERROR "${library} is a core library, of QtCore only, but links ${link}")
        endif()
    endforeach()

    get_target_property(sources ${library} SOURCES)
    get_target_property(declared_in ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${declared_in} NORMALIZE)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" generated)
        cmake_path(GET source PARENT_PATH source_folder)
        if(NOT generated AND NOT source_folder STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
            message(FATAL_ERROR "${library} holds ${source}, which is not in ${folder}/: "
                                "a file's folder tells its library")
        endif()
    endforeach()

    # What it links of the folders, lowest first.
    set(uses "")
    foreach(used IN LISTS ostrevan_folders)
        if(ostrevan_${used} IN_LIST links)
            list(APPEND uses ${used})
        endif()
    endforeach()
    list(JOIN uses " " uses_text)
    string(APPEND layers_text "${folder} ${library} ${kind} ${uses_text}\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layers.txt CONTENT "${layers_text}" @ONLY)
