# Refuses an include that climbs out of the room table's walls: run by the build over every file
# of src/ before any room compiles, so a wrong include fails with its file and line instead of
# compiling through a hole. Two rules:
#  - no include names ".." (the rooms' include roots are links into src/, so ".." would lead
#    from any room to every other);
#  - a room includes headers only of the Qt modules its row allows: its headers those of QT,
#    its sources those of QT and QT_PRIVATE. A Qt header counts for the module whose folder
#    holds it, private and platform headers (private/, qpa/) for that module's private part.
#
#   cmake -DTABLE=walls.txt -DSOURCE_DIR=src -DQT_HEADERS=/usr/include/.../qt6 -DSTAMP=file -P walls.cmake
#
# TABLE has one row per room: folder|QT modules|QT_PRIVATE modules (modules separated by blanks).

cmake_minimum_required(VERSION 3.25)
file(STRINGS "${TABLE}" rows)
file(GLOB module_dirs LIST_DIRECTORIES true RELATIVE "${QT_HEADERS}" "${QT_HEADERS}/Qt*")

# The Qt module of an angled include, or nothing when it is none of Qt's.
function(qt_module_of header result)
  set(found "")
  foreach(dir ${module_dirs})
    string(REGEX REPLACE "^Qt" "" module "${dir}")
    if(header MATCHES "^${dir}/private/" OR header MATCHES "^(private|qpa)/")
      file(GLOB private_dirs LIST_DIRECTORIES true "${QT_HEADERS}/${dir}/*/${dir}")
      string(REGEX REPLACE "^${dir}/" "" inner "${header}")
      foreach(private_dir ${private_dirs})
        if(EXISTS "${private_dir}/${inner}")
          set(found "${module}Private")
          break()
        endif()
      endforeach()
    elseif(header MATCHES "^${dir}/" AND EXISTS "${QT_HEADERS}/${header}")
      set(found "${module}")
    elseif(NOT header MATCHES "/" AND EXISTS "${QT_HEADERS}/${dir}/${header}")
      set(found "${module}")
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(refusals "")

# Every include line of a file as "line|include", numbered from 1.
function(includes_of path result)
  file(READ "${path}" content)
  # One list element per line: what CMake's lists would take apart or escape goes first.
  foreach(special ";" "[" "]" "\\")
    string(REPLACE "${special}" "_" content "${content}")
  endforeach()
  string(REPLACE "\n" ";" lines "${content}")
  set(out "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
      list(APPEND out "${number}|${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

# No include climbs with "..", anywhere in src/.
file(GLOB_RECURSE all_files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(path ${all_files})
  includes_of("${path}" found)
  foreach(entry IN LISTS found)
    string(REGEX MATCH "^([0-9]+)\\|(.*)$" _ "${entry}")
    set(number "${CMAKE_MATCH_1}")
    set(include "${CMAKE_MATCH_2}")
    if(include MATCHES "(^[<\"]|/)\\.\\.(/|[>\"])")
      list(APPEND refusals "${path}:${number}: error: ${include} climbs out of its room with '..' (include by the room's root)")
    endif()
  endforeach()
endforeach()

# Each room's Qt modules.
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 folder)
  list(GET fields 1 public)
  list(GET fields 2 private)
  separate_arguments(public)
  separate_arguments(private)
  file(GLOB files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(path ${files})
    set(allowed ${public})
    set(kind "headers")
    if(path MATCHES "\\.cpp$")
      list(APPEND allowed ${private})
      set(kind "sources")
    endif()
    includes_of("${path}" found)
    foreach(entry IN LISTS found)
      string(REGEX MATCH "^([0-9]+)\\|<(.*)>$" matched "${entry}")
      set(number "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(NOT matched OR NOT header MATCHES "^(Q|q|private/|qpa/)")
        continue()
      endif()
      qt_module_of("${header}" module)
      if(module AND NOT module IN_LIST allowed)
        string(REPLACE ";" " " allowed_text "${allowed}")
        list(APPEND refusals "${path}:${number}: error: <${header}> is Qt ${module}, which the ${kind} of src/${folder} may not use (they may use Qt ${allowed_text})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refusals)
  foreach(refusal IN LISTS refusals)
    message(NOTICE "${refusal}")
  endforeach()
  list(LENGTH refusals count)
  message(FATAL_ERROR "${count} include(s) against the rooms' table (CMakeLists.txt, rekenregen_room)")
endif()
file(TOUCH "${STAMP}")
