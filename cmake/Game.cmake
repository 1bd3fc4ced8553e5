# The game's folders, each its own library linked along the allowed arrows (cmake/Layers.cmake).
# A dependency is PUBLIC where the folder's headers include the other folder, PRIVATE where only
# its sources do.

crustline_layer(crustline_core core)
target_link_libraries(crustline_core PUBLIC crustline_engine)

# The store may name the item vocabulary and nothing else of core: its own include root holds only
# that header.
set(vocabulary_root "${CRUSTLINE_INCLUDE_ROOTS}/vocabulary")
if(NOT EXISTS "${vocabulary_root}/core/item_type.h")
  file(MAKE_DIRECTORY "${vocabulary_root}/core")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/core/item_type.h" "${vocabulary_root}/core/item_type.h" SYMBOLIC)
endif()
add_library(crustline_vocabulary INTERFACE)
target_include_directories(crustline_vocabulary INTERFACE "${vocabulary_root}")

crustline_layer(crustline_store store)
target_link_libraries(crustline_store PUBLIC crustline_engine PRIVATE crustline_vocabulary)

crustline_layer(crustline_game_objects game_objects)
target_link_libraries(crustline_game_objects PUBLIC crustline_core crustline_store crustline_engine)

crustline_layer(crustline_scene scene)
target_link_libraries(crustline_scene PUBLIC crustline_engine PRIVATE crustline_game_objects)

foreach(leaf publishing debug_menu)
  if(EXISTS "${CMAKE_SOURCE_DIR}/${leaf}")
    crustline_layer(crustline_${leaf} ${leaf})
  endif()
endforeach()
# The publisher layer stands beside the game and knows only the engine; the debug menu drives the
# game it overlays.
if(TARGET crustline_publishing)
  target_link_libraries(crustline_publishing PUBLIC crustline_engine)
endif()
if(TARGET crustline_debug_menu)
  target_link_libraries(crustline_debug_menu PUBLIC crustline_game_objects crustline_core crustline_store crustline_engine)
endif()
