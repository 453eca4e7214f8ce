# Builds one layer probe (cmake -P): -DBUILD_DIR=<build> -DTARGET=<probe> -DEXPECT=build|fail
#   [-DPATTERN=<regex the failure must print>]
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(EXPECT STREQUAL "build")
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build:\n${_out}")
  endif()
elseif(_rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but a core target must not reach Qt Widgets or a view header")
elseif(PATTERN AND NOT _out MATCHES "${PATTERN}")
  message(FATAL_ERROR "${TARGET} failed for another reason:\n${_out}")
endif()
