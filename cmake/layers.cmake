# The folders' libraries held to the layers, and their links written down for the layers test.
#
# Each library may link only folders below its own in ostrevan_folders, so the folders depend on
# each other one way; a core folder's library links neither Qt's widgets nor its GUI (what it links
# of the program is below it, and so core too, since the core folders come first); and a library
# holds the files of its own folder only. A link that breaks one of these stops the configuration with the reason.
#
# layers.txt in the build tree says, for each folder from the lowest: the folder, its library,
# core or widgets, and the folders its library links (PUBLIC and PRIVATE alike).
# scripts/check-layers.sh reads it: a file may include the headers of its own folder and of
# those, and nothing else of the program.
set(layers_text "")
set(folders_below "")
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
        if(link MATCHES "^ostrevan_(.+)$" AND CMAKE_MATCH_1 IN_LIST ostrevan_folders AND
           NOT CMAKE_MATCH_1 IN_LIST folders_below)
            message(FATAL_ERROR "${library} links ${link}, which is not below it: the folders "
                                "depend on each other one way, in the order of ostrevan_folders "
                                "(CMakeLists.txt)")
        elseif(kind STREQUAL core AND link MATCHES "^Qt6::(Gui|Widgets|OpenGL|OpenGLWidgets)$")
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
    foreach(below IN LISTS folders_below)
        if(ostrevan_${below} IN_LIST links)
            list(APPEND uses ${below})
        endif()
    endforeach()
    list(JOIN uses " " uses_text)
    string(APPEND layers_text "${folder} ${library} ${kind} ${uses_text}\n")
    list(APPEND folders_below ${folder})
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layers.txt CONTENT "${layers_text}" @ONLY)
