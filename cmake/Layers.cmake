# One library per folder, and an include root per library that holds only that folder, so a
# header can be reached only through a library linked along the allowed arrows. Sources include
# by the folder's name ("core/master_data.h"); with no common root on the include path, an
# include from a folder that is not linked fails to compile.
#
# Allowed arrows (what may be included):
#   engine        <- everything
#   core          -> engine
#   store         -> engine, and of core only the item vocabulary (core/item_type.h)
#   game_objects  -> core, store, engine
#   scene         -> game_objects (and what its headers need), engine
#   app           -> everything
#   publishing, debug_menu: leaves that no game code includes; only app links them
#
# Inside game_objects the folders are layers too (crustline_rows below; the order itself is in
# cmake/Game.cmake): each folder is its own library that sees only the folders on lower rows.

set(CRUSTLINE_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include_roots")

# The include root of `folder`: a directory holding one link, `folder`, to the source folder.
function(crustline_include_root out folder)
  set(root "${CRUSTLINE_INCLUDE_ROOTS}/${folder}")
  if(NOT EXISTS "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# A static library of every .cpp under `folder`, with `folder` as its only own include root.
function(crustline_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  crustline_include_root(root ${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${root}")
    crustline_target_defaults(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${root}")
  endif()
endfunction()

# The folders of `folder` as rows of layers, lowest first: each row a string of folder names, e.g.
#   crustline_rows(crustline_game_objects game_objects LINKS crustline_core ROWS "contract items" "hud" "game")
# Every folder becomes the library `<target>_<name>` (sources under `folder/name`, include root
# holding only `folder/name`) linked to LINKS and to every folder on a lower row, so that an include
# of a folder on its own row or above does not compile. `<target>` is an interface library over all
# of them, for what sits above `folder`. A subfolder missing from the rows stops the configuration.
function(crustline_rows target folder)
  cmake_parse_arguments(ARG "" "" "LINKS;ROWS" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/${folder}" "${CMAKE_SOURCE_DIR}/${folder}/*")
  set(listed "")
  foreach(row IN LISTS ARG_ROWS)
    string(REPLACE " " ";" names "${row}")
    list(APPEND listed ${names})
  endforeach()
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}/${child}" AND NOT child IN_LIST listed)
      message(FATAL_ERROR "${folder}/${child} has no row in the order of ${folder}'s folders (cmake/Game.cmake)")
    endif()
  endforeach()

  add_library(${target} INTERFACE)
  set(below ${ARG_LINKS})
  foreach(row IN LISTS ARG_ROWS)
    string(REPLACE " " ";" names "${row}")
    set(this_row "")
    foreach(name IN LISTS names)
      set(lib ${target}_${name})
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/${name}/*.cpp")
      set(root "${CRUSTLINE_INCLUDE_ROOTS}/${folder}.${name}")
      if(NOT EXISTS "${root}/${folder}/${name}")
        file(MAKE_DIRECTORY "${root}/${folder}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}/${name}" "${root}/${folder}/${name}" SYMBOLIC)
      endif()
      if(sources)
        add_library(${lib} STATIC ${sources})
        target_include_directories(${lib} PUBLIC "${root}")
        target_link_libraries(${lib} PUBLIC ${below})
        crustline_target_defaults(${lib})
      else()
        add_library(${lib} INTERFACE)
        target_include_directories(${lib} INTERFACE "${root}")
        target_link_libraries(${lib} INTERFACE ${below})
      endif()
      target_link_libraries(${target} INTERFACE ${lib})
      list(APPEND this_row ${lib})
    endforeach()
    list(APPEND below ${this_row})
  endforeach()
endfunction()
