# Run by CPack once the packages are made: SHA256SUMS beside them, as `sha256sum -c` reads it, so
# that whoever downloads a package can check it.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 "${package}" hash)
    get_filename_component(name "${package}" NAME)
    get_filename_component(folder "${package}" DIRECTORY)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
if(sums)
    file(WRITE "${folder}/SHA256SUMS" "${sums}")
endif()
