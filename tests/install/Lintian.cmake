# cmake -DBUILD=<build folder> -DOUT=<folder> -P Lintian.cmake
# Makes the Debian package as `cpack -G DEB` does and checks it with lintian:
# no error and no warning. Says "lintian is not installed" (a skip) without it.
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("lintian is not installed")
  return()
endif()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT} --config ${BUILD}/CPackConfig.cmake
                OUTPUT_QUIET RESULT_VARIABLE result)
file(GLOB package ${OUT}/*.deb)
if(NOT result EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack -G DEB made no package")
endif()
execute_process(COMMAND ${LINTIAN} --allow-root --no-tag-display-limit ${package}
                OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE result)
message("${report}")
if(report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings on ${package}")
endif()
