# Warnings for our own targets only; third-party headers come in as SYSTEM
option(ABC_WERROR "Treat compiler warnings in our own code as errors (on in CI)" OFF)
add_library(abc_warnings INTERFACE)
target_compile_options(abc_warnings INTERFACE -Wall -Wextra)
if(ABC_WERROR)
  target_compile_options(abc_warnings INTERFACE -Werror)
endif()
