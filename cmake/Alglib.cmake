# ALGLIB from Debian's libalglib-dev as the imported target ALGLIB::ALGLIB. The package ships
# a config file that sets variables but no target, so the header folder and the library are
# found by hand here (which also works where that config file is missing).
if(NOT TARGET ALGLIB::ALGLIB)
  find_path(ALGLIB_INCLUDE_DIR ap.h PATH_SUFFIXES libalglib REQUIRED)
  find_library(ALGLIB_LIBRARY NAMES alglib REQUIRED)
  add_library(ALGLIB::ALGLIB UNKNOWN IMPORTED)
  set_target_properties(ALGLIB::ALGLIB PROPERTIES
    IMPORTED_LOCATION ${ALGLIB_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ALGLIB_INCLUDE_DIR})
endif()
