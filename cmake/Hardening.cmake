# The hardening a distribution gives its packages (Debian's dpkg-buildflags with
# hardening=+all): a position-independent executable, so that it loads at a random address;
# canaries on the stack; fortified string and memory calls; the relocations read-only and every
# symbol bound at start-up. For the native Linux build; MinGW's linker gives the Windows build
# ASLR and DEP by default.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-Wformat;-Wformat-security>")
# Fortified calls need the optimiser, so not in a Debug build; and a builder's own
# _FORTIFY_SOURCE level stands.
if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions("$<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
