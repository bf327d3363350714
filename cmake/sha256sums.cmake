# Run by CPack once the packages are made: SHA256SUMS beside them, as `sha256sum -c` reads it, so
# that whoever downloads a package can check it. CPack names the packages where it made them,
# before it copies them to CPACK_PACKAGE_DIRECTORY.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 "${package}" hash)
    get_filename_component(name "${package}" NAME)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
if(sums)
    file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
endif()
