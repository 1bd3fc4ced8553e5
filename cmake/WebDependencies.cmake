# The browser build's libraries under the same target names as the desktop's, so the engine and the
# game link them unchanged. The C and C++ libraries come from Debian's source packages, built with
# emscripten by scripts/web-libs into CRUSTLINE_WEB_LIBS (in the user's cache folder); the header-only
# ones are Debian's headers, reached through a folder of links so that em++ never sees the host's
# /usr/include (its C library headers are not emscripten's).
set(CRUSTLINE_WEB_LIBS "" CACHE PATH "The prefix scripts/web-libs built (default: the environment's CRUSTLINE_WEB_LIBS)")
if(NOT CRUSTLINE_WEB_LIBS AND DEFINED ENV{CRUSTLINE_WEB_LIBS})
  set(CRUSTLINE_WEB_LIBS "$ENV{CRUSTLINE_WEB_LIBS}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${CRUSTLINE_WEB_LIBS}/.complete")
  message(FATAL_ERROR "the web build needs the libraries of scripts/web-libs: set CRUSTLINE_WEB_LIBS "
                      "to the prefix it prints (scripts/web does all of it)")
endif()
set(web_lib "${CRUSTLINE_WEB_LIBS}/lib")
set(web_include "${CRUSTLINE_WEB_LIBS}/include")

set(web_headers "${CMAKE_BINARY_DIR}/web_headers")
foreach(folder glm nlohmann fmt spdlog stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/deps")
  endif()
  if(NOT EXISTS "${web_headers}/${folder}")
    file(MAKE_DIRECTORY "${web_headers}")
    file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()

function(crustline_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

crustline_web_library(SDL2::SDL2 INCLUDES "${web_include}/SDL2" "${web_include}" LIBS SDL2)
crustline_web_library(PkgConfig::SDL2_TTF INCLUDES "${web_include}/SDL2" "${web_include}" LIBS SDL2_ttf freetype)
crustline_web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_include}/SDL2" "${web_include}" LIBS SDL2_mixer)
crustline_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet" LIBS BulletDynamics BulletCollision LinearMath)
crustline_web_library(PkgConfig::IMGUI INCLUDES "${web_include}/imgui" LIBS imgui)
foreach(lib Recast Detour DetourCrowd)
  crustline_web_library(recast::${lib} INCLUDES "${web_include}/recastnavigation" LIBS ${lib})
endforeach()
# WebGL 2 through emscripten's GL: the backend's GLES path (engine/render/gl/gl_api.h).
crustline_web_library(OpenGL::GL DEFINES CRUSTLINE_GLES=1)
crustline_web_library(OpenGL::EGL)
crustline_web_library(Threads::Threads)
crustline_web_library(glm::glm INCLUDES "${web_headers}")
crustline_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
crustline_web_library(fmt::fmt INCLUDES "${web_headers}" DEFINES FMT_HEADER_ONLY=1)
crustline_web_library(spdlog::spdlog INCLUDES "${web_headers}" DEFINES SPDLOG_FMT_EXTERNAL=1)

# stb is header-only with its implementation in one translation unit of the program's own.
set(STB_INCLUDE_DIR "${web_headers}/stb")
file(WRITE "${CMAKE_BINARY_DIR}/stb_image_write_impl.c"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(crustline_stb STATIC "${CMAKE_BINARY_DIR}/stb_image_write_impl.c")
target_include_directories(crustline_stb SYSTEM PRIVATE "${STB_INCLUDE_DIR}")
set(STB_LIBRARY crustline_stb)

# emscripten 3.1.6 has no WebAssembly exceptions: without its JavaScript ones a throw aborts, and
# the game reports bad content and full disks by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
