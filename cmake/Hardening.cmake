# Debian's hardening for every target: fortified string and memory calls,
# stack protection, a read-only relocation table bound at start, and
# position-independent executables. Fortifying needs the optimiser, and the
# sanitizer builds bring their own checks, so those go without it.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
if(NOT BSX_SANITIZE AND NOT BSX_FUZZ)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro,-z,now)
