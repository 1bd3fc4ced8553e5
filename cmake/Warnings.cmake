# The project's own code is built with the warnings on; outside headers are included as system headers.
# The warnings are errors only where the project's own checks ask for it (the test, sanitize, fuzz and
# soak presets, and so scripts/test and CI): a user's or packager's build on another compiler version
# must not stop on a warning that compiler gets wrong (GCC 12 at -O3 reports stringop-overflow in
# libstdc++'s char_traits.h, for one).
option(CRUSTLINE_WERROR "Treat the project's warnings as errors" OFF)
set(CRUSTLINE_WARNING_FLAGS -Wall -Wextra)
if(CRUSTLINE_WERROR)
  list(APPEND CRUSTLINE_WARNING_FLAGS -Werror)
endif()
list(APPEND CRUSTLINE_WARNING_FLAGS -Wno-missing-field-initializers)

# A target given TOOL (a program that drives the game, not a part of it) is sanitized only while
# CRUSTLINE_SANITIZE_TOOLS is on: a soak checks the game, and its driver at full speed lets it play
# more game time in the same wall time.
function(crustline_target_defaults target)
  cmake_parse_arguments(ARG "TOOL" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${CRUSTLINE_WARNING_FLAGS})
  target_compile_definitions(${target} PUBLIC DEVELOPMENT_BUILD=${CRUSTLINE_DEVELOPMENT_BUILD})
  if(CRUSTLINE_SANITIZE AND (CRUSTLINE_SANITIZE_TOOLS OR NOT ARG_TOOL))
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endfunction()
