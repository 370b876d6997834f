# cmake -DBUILD_DIR=<build> -DPROGRAM_DIR=<build>/bin -DSCRATCH=<folder> -P install_tree_test.cmake
#
# Installs this build into a scratch prefix and checks that the installed tree is the program folder:
# the executables at the root, every data file below gobbler/ the same, and of gobbler/game only a
# delivered level.dat (never a High.dat or an edited level.dat of the build tree).

foreach(var BUILD_DIR PROGRAM_DIR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_tree_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(prefix "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(problems "")

# The executables beside the data folder.
file(GLOB top LIST_DIRECTORIES true RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/*")
foreach(name IN LISTS top)
  if(IS_DIRECTORY "${PROGRAM_DIR}/${name}")
    continue()
  endif()
  if(NOT EXISTS "${prefix}/${name}")
    string(APPEND problems "executable ${name} is not installed at the prefix root\n")
  endif()
endforeach()

# Every data file outside game/.
set(count 0)
file(GLOB_RECURSE data RELATIVE "${PROGRAM_DIR}/gobbler" "${PROGRAM_DIR}/gobbler/*")
foreach(rel IN LISTS data)
  if(rel MATCHES "^game/")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  if(NOT EXISTS "${prefix}/gobbler/${rel}")
    string(APPEND problems "gobbler/${rel} is not installed\n")
    continue()
  endif()
  file(SHA256 "${PROGRAM_DIR}/gobbler/${rel}" built)
  file(SHA256 "${prefix}/gobbler/${rel}" installed)
  if(NOT built STREQUAL installed)
    string(APPEND problems "gobbler/${rel} differs from the program folder's\n")
  endif()
endforeach()
foreach(required help/index.html help/using-help.html fonts/Lato-Black.ttf fonts/LICENSE-Lato.txt)
  if(NOT EXISTS "${prefix}/gobbler/${required}")
    string(APPEND problems "gobbler/${required} is not installed\n")
  endif()
endforeach()

# Game files: a delivered level.dat where the build lays one out; never a High.dat.
if(EXISTS "${PROGRAM_DIR}/gobbler/game/level.dat" AND NOT EXISTS "${prefix}/gobbler/game/level.dat")
  string(APPEND problems "gobbler/game/level.dat is not installed\n")
endif()
if(EXISTS "${prefix}/gobbler/game/High.dat")
  string(APPEND problems "gobbler/game/High.dat of the build tree was installed\n")
endif()

if(problems)
  message(FATAL_ERROR "The installed tree is not the program folder:\n${problems}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "install: ${count} data files and the executables laid out as in ${PROGRAM_DIR}")
