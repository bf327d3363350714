# Installation and the Debian package. `cmake --install` lays the program out the Debian way
# (GNUInstallDirs): the binary, its desktop entry, its icon in the hicolor theme and its AppStream
# metainfo. `cpack` in the build tree makes the .deb; its dependencies on shared libraries come
# from dpkg-shlibdeps, and the CJK fonts, which no library names, are added by hand. SHA256SUMS is
# written beside the package (cmake/sha256sums.cmake).
include(GNUInstallDirs)

set(OSTREVAN_APP_ID org.example.ostrevan)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

# Qt's project set-up gives installed programs a run path ($ORIGIN/../lib) for libraries shipped
# beside them. This one ships none and uses the system's Qt; Debian's policy forbids the run path.
set_property(TARGET ostrevan PROPERTY INSTALL_RPATH "")
install(TARGETS ostrevan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/${OSTREVAN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${OSTREVAN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging_dir}/${OSTREVAN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program's own faces (cmake/faces.cmake) and their licence, where the program looks for them
# from its binary: ../share/ostrevan/fonts.
if(OSTREVAN_FACES)
    install(FILES ${faces_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/ostrevan/fonts)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrevan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lanxi Provincial Academy of Agricultural Sciences")
set(CPACK_PACKAGE_CONTACT "Ostrevan maintainers <ostrevan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "peanut cultivation advice for crop rotation (Chinese)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A one-window program for peanut growers and agricultural technicians, in Chinese. From the "
    "field's soil values and the planting (sowing date, peanut variety, rotation crop) it shows "
    "the seed amount, the calcium-magnesium phosphate dose, site preparation, planting "
    "layout, rotation patterns and fixed cultivation advice.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by shlibdeps: the fonts are looked up at run time, and without Chinese glyphs every
# text shows as boxes. Qt's own Chinese texts (the entries' context menu) are welcome, not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake)
include(CPack)
