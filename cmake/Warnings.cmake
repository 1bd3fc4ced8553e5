# Warnings are errors for the project's own code only; outside headers are included as system headers.
function(crustline_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  target_compile_definitions(${target} PUBLIC DEVELOPMENT_BUILD=${CRUSTLINE_DEVELOPMENT_BUILD})
  if(CRUSTLINE_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endfunction()
