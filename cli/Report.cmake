# SPDX-License-Identifier: MIT
# Standard sections (pure C++) and the calculation sheet (Qt Gui + Svg, no Widgets),
# shared by kurvex-calc and its tests.
set(KURVEX_CLI_DIR ${CMAKE_CURRENT_LIST_DIR})

# The section table is built into the library, so the program needs no data file.
file(READ ${KURVEX_CLI_DIR}/sections.csv KURVEX_SECTIONS_CSV)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KURVEX_CLI_DIR}/sections.csv)
configure_file(${KURVEX_CLI_DIR}/SectionsData.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/SectionsData.cpp @ONLY)
add_library(kurvex_sections STATIC ${KURVEX_CLI_DIR}/Sections.cpp ${CMAKE_CURRENT_BINARY_DIR}/SectionsData.cpp)
target_include_directories(kurvex_sections PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kurvex_sections PUBLIC kurvex_calc)

# The sheet's drawing needs Qt; kurvex-calc without the window build has no --report.
if(KURVEX_UI)
  add_library(kurvex_sheet STATIC ${KURVEX_CLI_DIR}/Sheet.cpp ${KURVEX_CLI_DIR}/sheet_pictures.qrc)
  set_target_properties(kurvex_sheet PROPERTIES AUTORCC ON)
  target_include_directories(kurvex_sheet PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kurvex_sheet PUBLIC kurvex_calc Qt6::Gui Qt6::Svg)
endif()
