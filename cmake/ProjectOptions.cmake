# Compile options shared by every target of the project.
add_library(gv_options INTERFACE)
target_compile_options(gv_options INTERFACE -Wall -Wextra -Wpedantic)

if(GV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(GV_SANITIZED=1)
endif()

# Puts an executable into the runnable program folder, and installs it into the installed program
# folder with the gobbler/ data folder beside it (see cmake/ProgramFolder.cmake).
function(gv_program_output target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GV_PROGRAM_DIR}")
  install(TARGETS ${target} RUNTIME DESTINATION "${GV_INSTALL_PROGRAM_DIR}")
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
