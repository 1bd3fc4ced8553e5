# `cmake --install BUILD --prefix P` lays the game out as a desktop expects it:
#   P/bin/crustline                                  the game
#   P/share/crustline/...                            its content (the game looks in ../share/crustline
#                                                    from its real path, so these two stay fixed)
#   P/share/applications/crustline.desktop           the menu entry
#   P/share/icons/hicolor/<N>x<N>/apps/crustline.png the icon, drawn by tools/icon_maker
install(TARGETS crustline RUNTIME DESTINATION bin)
# Only what the game reads: the notes for the content's authors (README.md) stay in the source tree.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/" DESTINATION share/crustline PATTERN "*.md" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/desktop/crustline.desktop" DESTINATION share/applications)
install(DIRECTORY "${CRUSTLINE_ICON_DIR}/" DESTINATION share/icons/hicolor)

if(CRUSTLINE_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  add_test(NAME Install.InstalledGameRunsFromAnywhere
           COMMAND bash "${CMAKE_SOURCE_DIR}/tests/install/install_test.sh" "${CMAKE_COMMAND}" "${CMAKE_BINARY_DIR}"
                   "${DESKTOP_FILE_VALIDATE}" "${CMAKE_SOURCE_DIR}/resources")
  set_tests_properties(Install.InstalledGameRunsFromAnywhere PROPERTIES TIMEOUT 300)
endif()
