# cmake -D SOURCE=<dir> -D RULES=<file> [-D EXPECT=<n>] -P check_includes.cmake
#
# Fails, listing each offence as FILE:LINE, when a file under SOURCE includes
#   - a header of a folder its own folder does not reach through its links (RULES, written by
#     cmake/BoroughIncludeRules.cmake): an arrow from a lower module to a higher one, or from the window
#     into the game; or
#   - a header of a library that only the module wrapping it may see (the table below).
cmake_minimum_required(VERSION 3.25)
include(${RULES})

# Library headers, by the first part of their include name, and the one folder that may use each.
set(library_rules
  "^(btBullet.*\\.h|BulletCollision/|BulletDynamics/|LinearMath/|BulletSoftBody/)|platform/physics|the physics library"
  "^(Recast|Detour|DebugUtils|recastnavigation/)|platform/navigation|the navigation library"
  "^sqlite3\\.h|platform/storage|the database library"
  "^(SDL|SDL2/)|frontend|the window library"
  "^(GL/|EGL/|KHR/|GLES)|frontend|the graphics library"
  "^(imgui|backends/imgui)|frontend|the UI drawing library"
  "^stb_|frontend|the image library")

# The folder a path under SOURCE belongs to: the deepest folder above it that builds something
# (platform/core, ai/crowd_yard, player), else its top folder.
function(folder_of rel out)
  get_filename_component(dir "${rel}" DIRECTORY)
  while(dir)
    if(dir IN_LIST BOROUGH_FOLDERS)
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  string(REGEX MATCH "^[^/]+" f "${rel}")
  set(${out} "${f}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*.h ${SOURCE}/*.cpp)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "include check: no sources under '${SOURCE}' (give an absolute path)")
endif()
set(offences 0)
foreach(rel IN LISTS files)
  folder_of("${rel}" own)
  string(MAKE_C_IDENTIFIER "${own}" key)
  if(NOT DEFINED BOROUGH_ALLOWED_${key})
    continue()  # a folder that builds nothing
  endif()
  file(STRINGS ${SOURCE}/${rel} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      if(NOT inc MATCHES "/")
        continue()  # beside the including file
      endif()
      folder_of("${inc}" target)
      if(NOT target IN_LIST BOROUGH_FOLDERS)
        continue()
      endif()
      if(NOT target IN_LIST BOROUGH_ALLOWED_${key})
        message("${rel}:${n}: includes ${inc}, but ${own} does not link ${target}")
        math(EXPR offences "${offences} + 1")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      foreach(rule IN LISTS library_rules)
        string(REPLACE "|" ";" parts "${rule}")
        list(LENGTH parts count)
        math(EXPR last "${count} - 1")
        math(EXPR owner_at "${count} - 2")
        list(GET parts ${last} what)
        list(GET parts ${owner_at} owner)
        list(SUBLIST parts 0 ${owner_at} pattern_parts)
        string(JOIN "|" pattern ${pattern_parts})
        if(inc MATCHES "${pattern}" AND NOT own STREQUAL owner)
          message("${rel}:${n}: includes <${inc}>, ${what}, which only ${owner} may include")
          math(EXPR offences "${offences} + 1")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
# EXPECT (for the check's own test on a planted tree) is the number of offences that must be found.
if(DEFINED EXPECT)
  if(NOT offences EQUAL EXPECT)
    message(FATAL_ERROR "include check: found ${offences} offence(s) in ${SOURCE}, expected ${EXPECT}")
  endif()
  message("include check: found the ${EXPECT} planted offence(s)")
elseif(offences GREATER 0)
  message(FATAL_ERROR "include check: ${offences} include(s) break the layering")
else()
  message("include check: ${SOURCE} keeps its layers")
endif()
