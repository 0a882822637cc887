# Plants includes in a copy of the source tree and builds single targets of the
# copy: an include of a higher layer, in either form and through "../", must
# fail the build of any target with the check's message, and so must one by
# absolute path; an include the layer table allows must pass the check.
#   cmake -DSOURCE=<tree> -DWORK=<folder> -DGENERATOR=<generator>
#         [-DMAKE_PROGRAM=<tool>] [-DCXX=<compiler>] [-DLAUNCHER=<ccache>] -P LayerCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
foreach(part CMakeLists.txt cmake src tools packaging art translations)
  file(COPY ${SOURCE}/${part} DESTINATION ${WORK}/tree)
endforeach()
set(args -S ${WORK}/tree -B ${WORK}/build -G ${GENERATOR} -DBSX_BUILD_TESTS=OFF -DBSX_BUILD_BENCH=OFF)
foreach(var MAKE_PROGRAM CXX LAUNCHER)
  if(${var})
    set(cmake_var CMAKE_${var})
    if(var STREQUAL CXX)
      set(cmake_var CMAKE_CXX_COMPILER)
    elseif(var STREQUAL LAUNCHER)
      set(cmake_var CMAKE_CXX_COMPILER_LAUNCHER)
    endif()
    list(APPEND args -D${cmake_var}=${${var}})
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the copy does not configure:\n${out}")
endif()

function(_build target rc_var out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# expect(<file under src> <include line> <result> <target>...): result is PASS,
# or the message the build of each target must fail with.
function(expect file line result)
  set(path ${WORK}/tree/src/${file})
  file(READ ${path} original)
  file(WRITE ${path} "${original}\n${line}\n")
  foreach(target ${ARGN})
    _build(${target} rc out)
    if(result STREQUAL PASS)
      if(NOT rc EQUAL 0)
        message(SEND_ERROR "${file} with ${line}: ${target} failed:\n${out}")
      endif()
    elseif(rc EQUAL 0)
      message(SEND_ERROR "${file} with ${line}: ${target} built")
    else()
      string(FIND "${out}" "${file}: includes ${result}" at)
      if(at LESS 0)
        message(SEND_ERROR "${file} with ${line}: ${target} failed, but not on the include:\n${out}")
      endif()
    endif()
  endforeach()
  file(WRITE ${path} "${original}")
endfunction()

# The copy as it is passes.
_build(bsx_layer_check rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unchanged copy fails the check:\n${out}")
endif()

file(STRINGS ${WORK}/build/layers.txt table)
set(every bumblesnoot)
foreach(line ${table})
  string(REGEX REPLACE "\\|.*" "" name "${line}")
  list(APPEND every bsx_${name})
endforeach()

expect(model/PictureView.h "#include <compose/frmBSXMain.h>"
       "compose/frmBSXMain.h, but layer model does not depend on layer compose" ${every})
expect(raster/Rounding.cpp "#include \"present/frmInfo.h\""
       "present/frmInfo.h, but layer raster does not depend on layer present" bsx_raster)
expect(core/Globals.cpp "#include \"../libmgr/frmLibMgr.h\""
       "../libmgr/frmLibMgr.h, but layer core does not depend on layer libmgr" bsx_core)
expect(library/xbase/Table.cpp "#  include \"../ItemImages.h\""
       "../ItemImages.h, but layer xbase does not depend on layer library" bsx_xbase)
expect(paint/Repaint.cpp "#include <model/../files/FileCommands.h>"
       "model/../files/FileCommands.h, but layer paint does not depend on layer files" bsx_paint)
expect(demo/DemoMode.cpp "#include \"${WORK}/tree/src/libmgr/ItemStore.h\""
       "${WORK}/tree/src/libmgr/ItemStore.h, but layer demo does not depend on layer libmgr" bsx_demo)
expect(model/PictureView.h "#include <raster/Rounding.h>" PASS bsx_layer_check)
expect(core/Globals.cpp "#include \"../raster/Rounding.h\"" PASS bsx_layer_check)
expect(library/GroupTables.cpp "#include \"xbase/Table.h\"" PASS bsx_layer_check)
