# The program icon rendered from its one SVG to PNG at build time, rather than kept as
# binaries: the sizes a desktop's icon theme expects (installed by packaging.cmake), and the
# window icon's sizes as pixels for the program's resources. Included from the top-level
# CMakeLists.txt before the library.
set(REKENREGEN_APP_ID org.example.rekenregen)
set(REKENREGEN_ICON_SIZES 16 24 32 48 64 128 256)
# The sizes the X11 platform puts into a window's icon property.
set(REKENREGEN_WINDOW_ICON_SIZES 16 32 64 128)
set(REKENREGEN_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)

add_executable(rekenregen_iconrender ${CMAKE_CURRENT_LIST_DIR}/iconrender.cpp)
target_link_libraries(rekenregen_iconrender PRIVATE Qt6::Gui Qt6::Svg)

set(REKENREGEN_ICON_PNGS)
foreach(size ${REKENREGEN_ICON_SIZES})
  list(APPEND REKENREGEN_ICON_PNGS ${REKENREGEN_ICON_DIR}/${size}x${size}/apps/${REKENREGEN_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${REKENREGEN_ICON_PNGS}
  COMMAND rekenregen_iconrender ${CMAKE_SOURCE_DIR}/assets/rekenregen.svg
          ${REKENREGEN_ICON_DIR} ${REKENREGEN_APP_ID} ${REKENREGEN_ICON_SIZES}
  DEPENDS rekenregen_iconrender ${CMAKE_SOURCE_DIR}/assets/rekenregen.svg
  COMMENT "Rendering the program icon to PNG"
  VERBATIM)

# The teacher's overview has its own menu entry and icon, rendered the same way.
set(REKENREGEN_OVERVIEW_ID ${REKENREGEN_APP_ID}.overzicht)
foreach(size ${REKENREGEN_ICON_SIZES})
  list(APPEND REKENREGEN_OVERVIEW_ICON_PNGS ${REKENREGEN_ICON_DIR}/${size}x${size}/apps/${REKENREGEN_OVERVIEW_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${REKENREGEN_OVERVIEW_ICON_PNGS}
  COMMAND rekenregen_iconrender ${CMAKE_SOURCE_DIR}/assets/rekenregen-overzicht.svg
          ${REKENREGEN_ICON_DIR} ${REKENREGEN_OVERVIEW_ID} ${REKENREGEN_ICON_SIZES}
  DEPENDS rekenregen_iconrender ${CMAKE_SOURCE_DIR}/assets/rekenregen-overzicht.svg
  COMMENT "Rendering the overview's icon to PNG"
  VERBATIM)
list(APPEND REKENREGEN_ICON_PNGS ${REKENREGEN_OVERVIEW_ICON_PNGS})

# The window icon's sizes as raw pixels, :/icons/rekenregen-N.argb, stored uncompressed so
# the program uses them in place.
set(REKENREGEN_WINDOW_ICON_FILES)
foreach(size ${REKENREGEN_WINDOW_ICON_SIZES})
  list(APPEND REKENREGEN_WINDOW_ICON_FILES ${CMAKE_BINARY_DIR}/windowicon/icons/rekenregen-${size}.argb)
endforeach()
add_custom_command(
  OUTPUT ${REKENREGEN_WINDOW_ICON_FILES}
  COMMAND rekenregen_iconrender --raw ${CMAKE_SOURCE_DIR}/assets/rekenregen.svg
          ${CMAKE_BINARY_DIR}/windowicon/icons rekenregen ${REKENREGEN_WINDOW_ICON_SIZES}
  DEPENDS rekenregen_iconrender ${CMAKE_SOURCE_DIR}/assets/rekenregen.svg
  COMMENT "Rendering the window icon"
  VERBATIM)
