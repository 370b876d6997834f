# SPDX-License-Identifier: GPL-3.0-or-later
# Compile options shared by every target of the project.
add_library(gv_options INTERFACE)
target_compile_options(gv_options INTERFACE -Wall -Wextra -Wpedantic)

# No RUNPATH: every library the programs use is the system's.
set(CMAKE_SKIP_RPATH ON)

# The distribution's hardening, as Debian's dpkg-buildflags gives it with hardening=+all: stack
# protector, fortified functions, stack-clash and control-flow protection, position-independent
# executables, full RELRO with immediate binding. Left to the sanitizer and fuzz builds' own
# instrumentation there.
option(GV_HARDENING "Compile and link with the distribution's hardening flags" ON)
if(GV_HARDENING AND NOT GV_SANITIZE AND NOT GV_BUILD_FUZZ)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_pie_supported(LANGUAGES CXX)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "GV_HAVE${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
      add_compile_options(${flag})
    endif()
  endforeach()
  # Fortified functions need the optimiser; a debug build goes without.
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

if(GV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(GV_SANITIZED=1)
endif()

# Puts an executable into the runnable program folder, and installs it into the installed program
# folder of executables (see cmake/ProgramFolder.cmake).
function(gv_program_output target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GV_PROGRAM_DIR}")
  install(TARGETS ${target} RUNTIME DESTINATION "${GV_INSTALL_EXEC_DIR}")
endfunction()

if(GV_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Everything is instrumented for coverage and checked by the sanitizers; only the fuzz targets
  # link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(GV_SANITIZED=1)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.cmake)
