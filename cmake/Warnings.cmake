# Warnings are errors for the project's own code only; outside headers are included as system headers.
# A target given TOOL (a program that drives the game, not a part of it) is sanitized only while
# CRUSTLINE_SANITIZE_TOOLS is on: a soak checks the game, and its driver at full speed lets it play
# more game time in the same wall time.
function(crustline_target_defaults target)
  cmake_parse_arguments(ARG "TOOL" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  target_compile_definitions(${target} PUBLIC DEVELOPMENT_BUILD=${CRUSTLINE_DEVELOPMENT_BUILD})
  if(CRUSTLINE_SANITIZE AND (CRUSTLINE_SANITIZE_TOOLS OR NOT ARG_TOOL))
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endfunction()
