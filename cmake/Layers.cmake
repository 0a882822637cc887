# The program's layers: bsx_layer() makes one static library per folder,
# linking only the layers below it, and bsx_layer_check() (called once the
# table in src/CMakeLists.txt is complete) makes the include check every
# layer's build waits for. See docs/ARCHITECTURE.md.

#   bsx_layer(<name> [FOLDER <dir>] [DEPENDS <layer>...] [QT <component>...]
#             [LIBS <target>...] SOURCES <file>...)
function(bsx_layer name)
  cmake_parse_arguments(L "" "FOLDER" "DEPENDS;QT;LIBS;SOURCES" ${ARGN})
  if(NOT L_FOLDER)
    set(L_FOLDER ${name})
  endif()
  if(NOT L_SOURCES)
    message(FATAL_ERROR "bsx_layer(${name}): a layer needs SOURCES")
  endif()
  set(target bsx_${name})
  list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${L_FOLDER}/)
  list(TRANSFORM L_DEPENDS PREPEND bsx_ OUTPUT_VARIABLE deps)
  list(TRANSFORM L_QT PREPEND Qt6:: OUTPUT_VARIABLE qt)
  add_library(${target} STATIC ${L_SOURCES})
  target_compile_definitions(${target} PRIVATE ${BSX_PROGRAM_DEFINITIONS})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${deps} ${qt} ${L_LIBS})
  set_property(TARGET ${target} PROPERTY BSX_LAYER_FOLDER ${L_FOLDER})
  set_property(TARGET ${target} PROPERTY BSX_LAYER_DEPENDS ${L_DEPENDS})
  set_property(TARGET ${target} PROPERTY BSX_LAYER_SOURCES ${L_SOURCES})
  set_property(GLOBAL APPEND PROPERTY BSX_LAYERS ${name})
endfunction()

# The table as cmake/CheckLayers.cmake reads it, one line per layer:
# "name|folder|dep,dep|dir,dir", the dirs being the folders the layer exports
# for includes, relative to the source folder ("." for itself).
function(_bsx_layer_table srcdir out_lines out_sources)
  get_property(layers GLOBAL PROPERTY BSX_LAYERS)
  set(lines)
  set(sources)
  foreach(name ${layers})
    get_target_property(folder bsx_${name} BSX_LAYER_FOLDER)
    get_target_property(deps bsx_${name} BSX_LAYER_DEPENDS)
    get_target_property(files bsx_${name} BSX_LAYER_SOURCES)
    get_target_property(dirs bsx_${name} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT deps)
      set(deps "")
    endif()
    set(exports)
    foreach(dir ${dirs})
      file(RELATIVE_PATH rel ${srcdir} ${dir})
      if(rel STREQUAL "")
        set(rel .)
      endif()
      if(NOT rel MATCHES "^\\.\\.")
        list(APPEND exports ${rel})
      endif()
    endforeach()
    string(REPLACE ";" "," deps "${deps}")
    string(REPLACE ";" "," exports "${exports}")
    list(APPEND lines "${name}|${folder}|${deps}|${exports}")
    list(APPEND sources ${files})
  endforeach()
  set(${out_lines} ${lines} PARENT_SCOPE)
  set(${out_sources} ${sources} PARENT_SCOPE)
endfunction()

# The check over every layer's sources, as a target each layer depends on:
# no build of any target gets past an include the table does not allow.
function(bsx_layer_check)
  set(srcdir ${CMAKE_CURRENT_SOURCE_DIR})
  _bsx_layer_table(${srcdir} lines sources)
  set(table ${CMAKE_BINARY_DIR}/layers.txt)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT ${table} CONTENT "${text}\n")
  set(listed ${CMAKE_BINARY_DIR}/layer-sources.txt)
  list(JOIN sources "\n" text)
  file(CONFIGURE OUTPUT ${listed} CONTENT "${text}\n")
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayers.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC=${srcdir} -DTABLE=${table} -DSOURCES=${listed} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${table} ${listed} ${script}
    COMMENT "Checking includes against the layer table"
    VERBATIM)
  add_custom_target(bsx_layer_check ALL DEPENDS ${stamp})
  get_property(layers GLOBAL PROPERTY BSX_LAYERS)
  foreach(name ${layers})
    add_dependencies(bsx_${name} bsx_layer_check)
  endforeach()
endfunction()
