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

# The house inside game_objects, lowest row first: a folder includes only folders on rows below
# its own (never one beside it). What a lower folder must ask of a higher one (the controller's
# spawning, its places, the sales counts, a camera focus; the player's stay and its movement hold)
# goes through a narrow interface in contract/ that the higher one implements.
#   contract items view   what a facility is and the narrow interfaces; item behaviours; view bits
#   settings              the player's settings
#   hud                   panels, balloons and the tutorial
#   harvest               gardens, wheat, toppings
#   facilities            mill, pizza factories, their triggers and layout
#   player                the player: backpack, movement, what it touches
#   helpers shop          tractor, minecart, worker; the shop's counter and customers
#   upgrades              contribution areas, the factory shop
#   game                  the controller: start, stage flow, cameras, spawning
#   guide make_pizza      what reads or drives the whole game: the guide to the next step and the
#                         goal bar; the kitchen (the make-pizza game drives the controller's cameras)
#   feedback              what answers the baker's changes: the MAX sign over the stack, the count
#                         pops, the sale's coins flying to the goal bar
# The Layering.game_objects_* tests show a forbidden arrow failing to compile beside an allowed one.
crustline_rows(crustline_game_objects game_objects
  LINKS crustline_core crustline_store crustline_engine
  ROWS
  "contract items view"
  "settings"
  "hud"
  "harvest"
  "facilities"
  "player"
  "helpers shop"
  "upgrades"
  "game"
  "guide make_pizza"
  "feedback")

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
