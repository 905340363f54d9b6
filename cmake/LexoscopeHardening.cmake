# The hardening Debian builds its packages with: stack protector, checked
# string and memory functions (which need the optimiser), position-independent
# executables and the relocations read-only, bound at start. Left out of the
# sanitizer and fuzz builds, whose own instrumentation they would only blur.
option(LEXOSCOPE_HARDENING "Build with Debian's hardening flags" ON)
if(LEXOSCOPE_HARDENING AND NOT LEXOSCOPE_SANITIZE AND NOT LEXOSCOPE_FUZZ)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro,-z,now)
endif()
