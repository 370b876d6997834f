# cmake -DBUILD_DIR=<build> -DPROGRAM_DIR=<build>/bin -DINSTALL_PROGRAM_DIR=<below the prefix>
#       -DSCRATCH=<folder> -P install_tree_test.cmake
#
# Installs this build into a scratch prefix and checks that the installed program folder is the
# build's: the executables, every data file below gobbler/ the same, and of gobbler/game only a
# delivered level.dat (never a High.dat or an edited level.dat of the build tree).

foreach(var BUILD_DIR PROGRAM_DIR INSTALL_PROGRAM_DIR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_tree_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(root "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${root}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(problems "")
set(folder "${root}/${INSTALL_PROGRAM_DIR}")

# The executables beside the data folder.
file(GLOB top LIST_DIRECTORIES true RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/*")
foreach(name IN LISTS top)
  if(IS_DIRECTORY "${PROGRAM_DIR}/${name}")
    continue()
  endif()
  if(NOT EXISTS "${folder}/${name}")
    string(APPEND problems "executable ${name} is not installed in ${INSTALL_PROGRAM_DIR}\n")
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
  if(NOT EXISTS "${folder}/gobbler/${rel}")
    string(APPEND problems "gobbler/${rel} is not installed\n")
    continue()
  endif()
  file(SHA256 "${PROGRAM_DIR}/gobbler/${rel}" built)
  file(SHA256 "${folder}/gobbler/${rel}" installed)
  if(NOT built STREQUAL installed)
    string(APPEND problems "gobbler/${rel} differs from the program folder's\n")
  endif()
endforeach()
foreach(required help/index.html help/using-help.html fonts/Lato-Black.ttf fonts/LICENSE-Lato.txt)
  if(NOT EXISTS "${folder}/gobbler/${required}")
    string(APPEND problems "gobbler/${required} is not installed\n")
  endif()
endforeach()

# Game files: a delivered level.dat where the build lays one out; never a High.dat.
if(EXISTS "${PROGRAM_DIR}/gobbler/game/level.dat" AND NOT EXISTS "${folder}/gobbler/game/level.dat")
  string(APPEND problems "gobbler/game/level.dat is not installed\n")
endif()
if(EXISTS "${folder}/gobbler/game/High.dat")
  string(APPEND problems "gobbler/game/High.dat of the build tree was installed\n")
endif()

if(problems)
  message(FATAL_ERROR "The installed tree is not the program folder:\n${problems}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "install: ${count} data files and the executables laid out as in ${PROGRAM_DIR}")
