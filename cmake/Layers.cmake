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
