# Warnings for our own targets only; third-party headers come in as SYSTEM
add_library(abc_warnings INTERFACE)
target_compile_options(abc_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
