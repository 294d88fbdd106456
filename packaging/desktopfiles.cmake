# What a desktop's software centre and icon theme read: the AppStream metainfo and the icon at every hicolor size.
# Included from packaging/CMakeLists.txt; the PNGs come from scripts/render-icons.sh, so the build needs no SVG renderer.
include(GNUInstallDirs)

set(KRV_PROJECT_URL "https://krv512qx.example.org"
  CACHE STRING "where the project is published: the AppStream homepage and its screenshots' base")
set(KRV_RELEASE_DATE "2026-12-16" CACHE STRING "date of this version's release, as AppStream shows it (YYYY-MM-DD)")

set(KRV_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/com.administrator.krv512qx.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/krv512qx.metainfo.xml.in ${KRV_METAINFO} @ONLY)
install(FILES ${KRV_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Every size that scripts/render-icons.sh rendered, and the SVG that the theme scales to any other.
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/krv512qx.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
