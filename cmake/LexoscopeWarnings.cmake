# The warnings every target of the project compiles with: link
# lexoscope_warnings. LEXOSCOPE_WERROR makes them errors.
add_library(lexoscope_warnings INTERFACE)
target_compile_options(lexoscope_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    $<$<BOOL:${LEXOSCOPE_WERROR}>:-Werror>)
