# The Windows build: a window program (no console opens beside it) with the program's icon and
# version in its resources. scripts/windows-release.sh gathers the folder, the ZIP and the
# installer around it.
set_property(TARGET ostrevan PROPERTY WIN32_EXECUTABLE ON)

set(OSTREVAN_WINDOWS_ICON "" CACHE FILEPATH "The program's icon (.ico) for the executable")
set(OSTREVAN_VENDOR "Lanxi Provincial Academy of Agricultural Sciences")
if(OSTREVAN_WINDOWS_ICON)
    set(OSTREVAN_ICON_LINE "1 ICON \"${OSTREVAN_WINDOWS_ICON}\"")
else()
    set(OSTREVAN_ICON_LINE "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/ostrevan.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/ostrevan.rc @ONLY)
target_sources(ostrevan PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ostrevan.rc)
