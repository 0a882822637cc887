# cmake -DAPPDIR= -DLIBRARY= -DDATA= -DPACKER= -DSTAMP= -DDEPFILE= -P StageAppDir.cmake
# Lays out APPDIR afresh: LIBRARY packed into APPDIR/bsxlib/bsxlib.exe and DATA
# copied to APPDIR/<its name>, each only when given. Writes DEPFILE naming every
# file and folder staged from, so adding, changing or removing one restages.

file(REMOVE_RECURSE ${APPDIR})
file(MAKE_DIRECTORY ${APPDIR})
set(inputs "")

if(LIBRARY)
  if(NOT IS_DIRECTORY ${LIBRARY})
    message(FATAL_ERROR "The library ${LIBRARY} is missing")
  endif()
  file(GLOB_RECURSE found LIST_DIRECTORIES true ${LIBRARY}/*)
  list(APPEND inputs ${LIBRARY} ${found})
  # Without its marker the first run would wait for it for ever: better no
  # archive at all, which start-up reports as a missing library.
  file(GLOB_RECURSE names RELATIVE ${LIBRARY} ${LIBRARY}/*)
  set(marker "")
  foreach(name IN LISTS names)
    string(TOLOWER "${name}" lower)
    if(lower STREQUAL "pics/beard39.pic")
      set(marker ${name})
    endif()
  endforeach()
  if(NOT marker)
    message(WARNING "${LIBRARY} has no PICS/BEARD39.PIC yet: appdir/ is staged without bsxlib/")
    set(LIBRARY "")
  endif()
endif()

if(LIBRARY)
  file(MAKE_DIRECTORY ${APPDIR}/bsxlib)
  execute_process(COMMAND ${PACKER} ${LIBRARY} ${APPDIR}/bsxlib/bsxlib.exe
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Packing ${LIBRARY} failed")
  endif()
endif()

if(DATA)
  if(NOT IS_DIRECTORY ${DATA})
    message(FATAL_ERROR "The data folder ${DATA} is missing")
  endif()
  file(COPY ${DATA} DESTINATION ${APPDIR})
  file(GLOB_RECURSE found LIST_DIRECTORIES true ${DATA}/*)
  list(APPEND inputs ${DATA} ${found})
endif()

list(SORT inputs)
set(deps "")
foreach(path IN LISTS inputs)
  string(REPLACE " " "\\ " path "${path}")
  string(APPEND deps " \\\n  ${path}")
endforeach()
file(WRITE ${DEPFILE} "${STAMP}:${deps}\n")
file(TOUCH ${STAMP})
