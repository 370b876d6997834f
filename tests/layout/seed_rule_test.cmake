# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DGV_SOURCE_DIR=<repo> -DGENERATOR=<generator> -DSCRATCH=<folder> -P seed_rule_test.cmake
#
# Builds, rebuilds and installs a small project that lays out its program folder with the same
# functions as ours (cmake/ProgramFolder.cmake), with a stand-in `levels` target, and checks that a
# delivered level.dat lands in the build's folder only where none exists (a rebuild keeps a
# designer's edited level.dat and a player's High.dat), while an install lays out the delivered
# levels, always, in its data folder, with the marker beside the executables, and never the build
# folder's game files. The folder name has spaces and regex characters on purpose.

foreach(var GV_SOURCE_DIR GENERATOR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "seed_rule_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(root "${SCRATCH}/seed rule (c++) [x]")
set(src "${root}/src")
set(build "${root}/build")
set(bin "${build}/bin")
set(prefix "${root}/prefix")
file(REMOVE_RECURSE "${root}")
file(MAKE_DIRECTORY "${src}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
endfunction()

function(expect_content file expected why)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${why}: ${file} is missing")
  endif()
  file(READ "${file}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${why}: ${file} holds \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()

# Writes `content` into `file` until the file system dates it a whole second after `older`, so that
# the build sees the change whatever its time stamps' grain; a pause between tries, not a guess.
function(write_newer file content older)
  foreach(try RANGE 30)
    file(WRITE "${file}" "${content}")
    file(TIMESTAMP "${file}" written "%s" UTC)
    file(TIMESTAMP "${older}" before "%s" UTC)
    if(written GREATER before)
      return()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
  endforeach()
  message(FATAL_ERROR "${file} is never dated after ${older}")
endfunction()

function(expect_missing file why)
  if(EXISTS "${file}")
    message(FATAL_ERROR "${why}: ${file} should not exist")
  endif()
endfunction()

# The stand-in project: `levels` compiles levels.txt into the build tree, and is defined after the
# layout rules so that their order does not matter. With -DUSE_PROPERTY=ON the compiled file is named
# by a target property instead of the cache variable.
file(WRITE "${src}/CMakeLists.txt" [==[
cmake_minimum_required(VERSION 3.25)
project(seed_rule_check NONE)
set(GV_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin")
include("${GV_SOURCE_DIR}/cmake/ProgramFolder.cmake")
gv_data_files(help_pages DESTINATION help FILES page.html)
gv_program_folder_rules()

set(compiled "${CMAKE_BINARY_DIR}/compiled/level.dat")
add_custom_command(OUTPUT "${compiled}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/levels.txt" "${compiled}"
  DEPENDS "${CMAKE_SOURCE_DIR}/levels.txt" VERBATIM)
add_custom_target(levels DEPENDS "${compiled}")
if(USE_PROPERTY)
  set_target_properties(levels PROPERTIES GV_LEVEL_DAT_SOURCE "${compiled}")
else()
  set(GV_LEVEL_DAT_SOURCE "${compiled}" CACHE INTERNAL "compiled level.dat")
endif()
]==])
file(WRITE "${src}/page.html" "<html><body>help</body></html>")
file(WRITE "${src}/levels.txt" "delivered 1")

set(game "${bin}/gobbler/game")
run("${CMAKE_COMMAND}" -S "${src}" -B "${build}" -G "${GENERATOR}" "-DGV_SOURCE_DIR=${GV_SOURCE_DIR}")
run("${CMAKE_COMMAND}" --build "${build}")
expect_content("${game}/level.dat" "delivered 1" "a fresh build lays out the delivered levels")
expect_content("${bin}/gobbler/help/page.html" "<html><body>help</body></html>" "a fresh build lays out the help")

# A designer edits the levels and a player sets a high score; then the levels are compiled anew.
file(WRITE "${game}/level.dat" "edited by a designer")
file(WRITE "${game}/High.dat" "a player's scores")
write_newer("${src}/levels.txt" "delivered 2" "${build}/compiled/level.dat")
run("${CMAKE_COMMAND}" --build "${build}")
expect_content("${build}/compiled/level.dat" "delivered 2" "the levels were compiled again")
expect_content("${game}/level.dat" "edited by a designer" "a rebuild keeps an edited level.dat")
expect_content("${game}/High.dat" "a player's scores" "a rebuild keeps High.dat")
expect_missing("${game}/level.dat.part" "no copy is left half done")

# Without a level.dat the next build lays out the delivered one again.
file(REMOVE "${game}/level.dat")
run("${CMAKE_COMMAND}" --build "${build}")
expect_content("${game}/level.dat" "delivered 2" "a build restores a removed level.dat")

# Install: the delivered levels and the help in the data folder, the marker beside the executables,
# never the build's game files.
set(data "${prefix}/share/gobbler-vortex")
file(WRITE "${game}/level.dat" "edited by a designer")
run("${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")
expect_content("${data}/game/level.dat" "delivered 2" "an install lays out the delivered levels")
expect_content("${data}/help/page.html" "<html><body>help</body></html>" "an install copies the help")
expect_missing("${data}/game/High.dat" "the build's High.dat is not installed")
file(STRINGS "${prefix}/libexec/gobbler-vortex/installed.conf" marked REGEX "^data=")
if(NOT marked STREQUAL "data=../../share/gobbler-vortex")
  message(FATAL_ERROR "the install marker says '${marked}'")
endif()

# The installed levels are the package's own: a new install brings the new delivered levels.
write_newer("${src}/levels.txt" "delivered 3" "${build}/compiled/level.dat")
run("${CMAKE_COMMAND}" --build "${build}")
run("${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")
expect_content("${data}/game/level.dat" "delivered 3" "a reinstall lays out the new delivered levels")
expect_content("${game}/level.dat" "edited by a designer" "while the build's folder keeps its edited level.dat")

# A staged install (DESTDIR) fills the staged tree, not the real prefix; its marker is relative.
set(stage "${root}/stage")
run("${CMAKE_COMMAND}" -E env "DESTDIR=${stage}" "${CMAKE_COMMAND}" --install "${build}" --prefix "/opt/gv")
expect_content("${stage}/opt/gv/share/gobbler-vortex/game/level.dat" "delivered 3" "a staged install lays out the levels")
file(STRINGS "${stage}/opt/gv/libexec/gobbler-vortex/installed.conf" marked REGEX "^data=")
if(NOT marked STREQUAL "data=../../share/gobbler-vortex")
  message(FATAL_ERROR "the staged install marker says '${marked}'")
endif()
expect_missing("/opt/gv/libexec/gobbler-vortex/installed.conf" "a staged install writes nothing outside the stage")

# The same through the target property.
file(REMOVE_RECURSE "${build}")
run("${CMAKE_COMMAND}" -S "${src}" -B "${build}" -G "${GENERATOR}" "-DGV_SOURCE_DIR=${GV_SOURCE_DIR}"
    -DUSE_PROPERTY=ON)
run("${CMAKE_COMMAND}" --build "${build}")
expect_content("${game}/level.dat" "delivered 3" "the target property names the compiled levels")

file(REMOVE_RECURSE "${root}")
message(STATUS "seed rule: rebuilds keep level.dat and High.dat; installs lay out the delivered levels")
