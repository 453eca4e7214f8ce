# Helpers that place targets into the bundle tree and install the same tree.

# Libraries and programs that sit beside the host program. The build tree's bundle carries the
# installed search path alone: the build folders and the empty entry CMake adds to it would make
# the loader try each of them (and their hardware sub-folders) for every system library.
function(orvane_bundle_target target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ORVANE_BUNDLE_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${ORVANE_BUNDLE_DIR}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION .)
endfunction()

# A native plug-in: its own shared library beside the host, linked against the one shared kit.
function(orvane_add_plugin target)
  add_library(${target} SHARED ${ARGN})
  target_link_libraries(${target} PUBLIC kit)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  orvane_bundle_target(${target})
endfunction()
