# Fails when an engine file includes a folder above its own, when two folders of one
# level include each other, or when a public header includes an engine file. The
# layers, lowest first: platform, core, front, then regen, interp, builtins and host
# side by side, then api. A file may include its own folder, the folders below it and
# the public headers (include/, named without a folder). Called by CTest with
# SOURCE_DIR; `cmake -DSOURCE_DIR=. -P tests/check_layers.cmake` runs it by hand.
cmake_minimum_required(VERSION 3.20)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(levels platform=0 core=1 front=2 regen=3 interp=3 builtins=3 host=3 api=4)
set(folders)
foreach(entry ${levels})
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 folder)
  list(GET pair 1 level)
  set(level_${folder} ${level})
  list(APPEND folders ${folder})
endforeach()
# The one include of a folder beside its own that may stay while the other way is
# used too: the interpreter names a few method codes from the built-in library until
# the method codes are published in include/zemjs_codes.h. Then this goes.
set(allowed_sideways "interp/Calls.cpp>builtins/MethodCodes.h")
file(GLOB public_headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/*.h)

set(failures "")
set(sideways "")
foreach(folder ${folders})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(included MATCHES "^([^/]+)/")
        set(target ${CMAKE_MATCH_1})
        if(target STREQUAL folder)
          continue()
        endif()
        if(NOT DEFINED level_${target})
          string(APPEND failures "  ${shown} includes ${included}: not an engine folder\n")
        elseif(level_${target} GREATER level_${folder})
          string(APPEND failures "  ${shown} includes ${included}: ${target}/ is above ${folder}/\n")
        elseif(level_${target} EQUAL level_${folder} AND NOT "${shown}>${included}" IN_LIST allowed_sideways)
          list(APPEND sideways "${folder}>${target}")
          set(sideways_${folder}_${target} "${shown} includes ${included}")
        endif()
      elseif(NOT included IN_LIST public_headers)
        string(APPEND failures "  ${shown} includes ${included}: neither a folder nor a public header\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Folders of one level may lean on each other one way only.
list(REMOVE_DUPLICATES sideways)
foreach(pair ${sideways})
  string(REPLACE ">" ";" ends ${pair})
  list(GET ends 0 from)
  list(GET ends 1 to)
  if("${to}>${from}" IN_LIST sideways AND from STRLESS to)
    string(APPEND failures "  ${from}/ and ${to}/ include each other: "
                           "${sideways_${from}_${to}}; ${sideways_${to}_${from}}\n")
  endif()
endforeach()

foreach(header ${public_headers})
  file(STRINGS ${SOURCE_DIR}/include/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT included IN_LIST public_headers)
      string(APPEND failures "  include/${header} includes ${included}: hosts see only include/\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "includes that point the wrong way:\n${failures}")
endif()
