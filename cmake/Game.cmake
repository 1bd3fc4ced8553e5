# The game is one library built from its folders. core's controller is the hub that drives the
# facilities and panels of game_objects, so the two cannot be separate static libraries without a
# link cycle; the include direction between the folders is still the one the layout describes.
set(CRUSTLINE_GAME_DIRS core store game_objects scene publishing debug_menu)
set(CRUSTLINE_GAME_SOURCES "")
foreach(dir ${CRUSTLINE_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND CRUSTLINE_GAME_SOURCES ${dir_sources})
endforeach()
add_library(crustline_game STATIC ${CRUSTLINE_GAME_SOURCES})
target_include_directories(crustline_game PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(crustline_game PUBLIC crustline_engine)
crustline_target_defaults(crustline_game)
