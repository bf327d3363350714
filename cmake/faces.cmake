# The program's own faces: the Simplified Chinese faces of the installed CJK collections cut down
# to the characters the program draws (tools/subsetfaces.py, with Debian's python3-fonttools),
# renamed as their licence asks, into fonts/ of the build tree. The program registers them at
# start and puts them before the faces they were cut from, which draw every other character: a
# few hundred KiB read instead of pages scattered through collections of 20 to 30 MB.
# scripts/setup.sh installs what they are made from.
if(WIN32)
    set(faces_default OFF)
else()
    set(faces_default ON)
endif()
option(OSTREVAN_FACES "Cut the CJK faces down to the program's characters at build time"
       ${faces_default})
if(NOT OSTREVAN_FACES)
    return()
endif()

# Debian's interpreter, which has Debian's fontTools (another python3 first on the PATH may not).
find_program(OSTREVAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(OSTREVAN_PYTHON NAMES python3)
execute_process(COMMAND ${OSTREVAN_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
set(faces_source_dirs /usr/share/fonts/opentype/noto /usr/share/fonts/opentype/noto-cjk)
foreach(collection NotoSerifCJK-Regular NotoSerifCJK-Bold NotoSansCJK-Regular NotoSansCJK-Bold)
    find_file(OSTREVAN_${collection} ${collection}.ttc PATHS ${faces_source_dirs} NO_DEFAULT_PATH)
    if(NOT OSTREVAN_${collection})
        set(no_collection ${collection}.ttc)
    endif()
endforeach()
if(no_fonttools OR no_collection)
    message(FATAL_ERROR "The program's faces are made from the installed CJK faces with fontTools: "
                        "apt-get install python3-fonttools fonts-noto-cjk "
                        "(or configure with -DOSTREVAN_FACES=OFF to draw with the full faces)")
endif()

# Every character of the program's texts is in its sources.
set(faces_text_dirs advice app common panels params ui)
list(TRANSFORM faces_text_dirs PREPEND ${PROJECT_SOURCE_DIR}/)
set(faces_patterns ${faces_text_dirs})
list(TRANSFORM faces_patterns APPEND /*.cpp OUTPUT_VARIABLE faces_cpp)
list(TRANSFORM faces_patterns APPEND /*.h OUTPUT_VARIABLE faces_h)
file(GLOB_RECURSE faces_texts CONFIGURE_DEPENDS ${faces_cpp} ${faces_h})
set(OSTREVAN_FACES_DIR ${PROJECT_BINARY_DIR}/fonts)
set(faces_files ${OSTREVAN_FACES_DIR}/ostrevan-song-regular.otf
                ${OSTREVAN_FACES_DIR}/ostrevan-song-bold.otf
                ${OSTREVAN_FACES_DIR}/ostrevan-hei-regular.otf
                ${OSTREVAN_FACES_DIR}/ostrevan-hei-bold.otf
                ${OSTREVAN_FACES_DIR}/LICENSE-OFL.txt)
add_custom_command(
    OUTPUT ${faces_files}
    COMMAND ${OSTREVAN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/subsetfaces.py
            --out ${OSTREVAN_FACES_DIR} --licence ${PROJECT_SOURCE_DIR}/packaging/fonts/OFL.txt
            --sources ${faces_texts} --
            "ostrevan-song-regular=${OSTREVAN_NotoSerifCJK-Regular}#Noto Serif CJK SC"
            "ostrevan-song-bold=${OSTREVAN_NotoSerifCJK-Bold}#Noto Serif CJK SC"
            "ostrevan-hei-regular=${OSTREVAN_NotoSansCJK-Regular}#Noto Sans CJK SC"
            "ostrevan-hei-bold=${OSTREVAN_NotoSansCJK-Bold}#Noto Sans CJK SC"
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/subsetfaces.py ${PROJECT_SOURCE_DIR}/packaging/fonts/OFL.txt
            ${faces_texts} ${OSTREVAN_NotoSerifCJK-Regular} ${OSTREVAN_NotoSerifCJK-Bold}
            ${OSTREVAN_NotoSansCJK-Regular} ${OSTREVAN_NotoSansCJK-Bold}
    COMMENT "Cutting the CJK faces down to the program's characters"
    VERBATIM)
add_custom_target(ostrevan_faces ALL DEPENDS ${faces_files})
# The fonts (ui/) register them at start: they are cut before anything that draws with them.
add_dependencies(ostrevan_ui ostrevan_faces)
