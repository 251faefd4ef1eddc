# Read by cpack when it makes the package (CPACK_PROJECT_CONFIG_FILE). When dpkg-shlibdeps
# is missing, or REKENREGEN_NO_SHLIBDEPS is set (the package check does that to test this
# path), the libraries the program links are written into Depends from the list that
# packaging.cmake keeps, instead of being left out.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(_rekenregen_shlibdeps dpkg-shlibdeps)
  if(NOT _rekenregen_shlibdeps OR REKENREGEN_NO_SHLIBDEPS)
    if(NOT REKENREGEN_NO_SHLIBDEPS)
      message(WARNING "dpkg-shlibdeps not found (package dpkg-dev): Depends lists the libraries without versions")
    endif()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_REKENREGEN_LIBRARY_DEPENDS}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
  endif()
endif()
