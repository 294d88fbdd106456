# krv_test_desktop: a real X desktop (Xvfb, openbox, xmessage windows) driven as a pager drives it. The X11
# watcher's and the profile switcher's tests stand on it, and so does the switch bench, which a bench build
# without the tests includes this file for.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-res)
add_library(krv_test_desktop STATIC ${CMAKE_CURRENT_LIST_DIR}/virtualdesktop.cpp)
target_include_directories(krv_test_desktop PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(krv_test_desktop PUBLIC krv_session PkgConfig::XCB Qt6::Test)
krv_target_defaults(krv_test_desktop)

# krv_test_sway: a real sway on its headless backend with foot windows, driven through swaymsg.
add_library(krv_test_sway STATIC ${CMAKE_CURRENT_LIST_DIR}/virtualsway.cpp)
target_include_directories(krv_test_sway PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(krv_test_sway PUBLIC krv_session Qt6::Test)
krv_target_defaults(krv_test_sway)
