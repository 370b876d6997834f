# SPDX-License-Identifier: GPL-3.0-or-later
# The runnable program folder ${GV_PROGRAM_DIR} (build/<flavour>/bin): the executables Gobbler and
# Mapsmith, with the data folder gobbler/ beside them:
#
#   Gobbler, Mapsmith        gv_program_output(<target>) puts them here and installs them
#   gobbler/image/...        written by the art generator straight into ${GV_DATA_DIR}/image
#   gobbler/help/...         gv_data_files(): copies kept up to date with their sources
#   gobbler/fonts/...        gv_data_files()
#   gobbler/game/level.dat   gv_seed_game_file(): laid out only where none exists
#   gobbler/game/High.dat    written by the game alone; the build never touches it
#
# A rebuild never overwrites a designer's levels or a player's hall of fame in the build's folder.
#
# `cmake --install <build> --prefix <folder>` lays the same files out as a distribution would:
#   ${GV_INSTALL_EXEC_DIR}/       the executables, and the install marker installed.conf, which
#                                 tells them that they are installed and where their data lies
#   ${GV_INSTALL_DATA_DIR}/       everything below ${GV_DATA_DIR} except game/, which holds the
#                                 delivered level.dat only (replaced at every install: nobody edits
#                                 it, since an installed program keeps the user's files in the
#                                 user's data folder)
# Files laid out with INSTALL LINK are installed as links to their source (a font of the system),
# those with INSTALL NONE not at all.
#
# The delivered levels: the target that compiles them is called `levels`, and the path of the compiled
# file inside the build tree is given either as the cache variable
#   set(GV_LEVEL_DAT_SOURCE "<path>/level.dat" CACHE INTERNAL "compiled level.dat")
# or as the property GV_LEVEL_DAT_SOURCE of the `levels` target. Where they are defined does not
# matter: gv_lay_out_game_data() runs once the whole project has been read.

set(GV_DATA_DIR "${GV_PROGRAM_DIR}/gobbler")
# The installed folders below the prefix (or absolute); a project that does not say gets these.
if(NOT DEFINED GV_INSTALL_EXEC_DIR)
  set(GV_INSTALL_EXEC_DIR "libexec/gobbler-vortex")
endif()
if(NOT DEFINED GV_INSTALL_DATA_DIR)
  set(GV_INSTALL_DATA_DIR "share/gobbler-vortex")
endif()
# The name of the install marker; shared/datadir/program_layout.h reads it.
set(GV_INSTALL_MARKER "installed.conf")

# The heavy display font, from Debian's fonts-lato (scripts/setup.sh installs it).
set(GV_HEAVY_FONT_SOURCE "/usr/share/fonts/truetype/lato/Lato-Black.ttf" CACHE FILEPATH
    "Lato Black font file copied into gobbler/fonts")
set(GV_HEAVY_FONT_LICENSE "/usr/share/doc/fonts-lato/copyright" CACHE FILEPATH
    "license of the Lato font, copied into gobbler/fonts as LICENSE-Lato.txt")

set(GV_PROGRAM_FOLDER_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}")

# gv_data_files(<target> DESTINATION <folder below gobbler/> FILES <file>... [RENAME <name>]
#               [INSTALL COPY|LINK|NONE])
# A target, built by default, that copies the files into ${GV_DATA_DIR}/<folder> whenever they change.
# RENAME gives a single file another name. INSTALL says what the install does with them: copies
# them with the rest of the folder (the default), links to their sources, or leaves them out.
function(gv_data_files target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DESTINATION;RENAME;INSTALL" "FILES")
  if(NOT ARG_INSTALL)
    set(ARG_INSTALL COPY)
  endif()
  if(NOT ARG_INSTALL MATCHES "^(COPY|LINK|NONE)$")
    message(FATAL_ERROR "gv_data_files(${target}): INSTALL is COPY, LINK or NONE, not ${ARG_INSTALL}")
  endif()
  if(NOT ARG_DESTINATION OR NOT ARG_FILES)
    message(FATAL_ERROR "gv_data_files(${target}): DESTINATION and FILES are required")
  endif()
  list(LENGTH ARG_FILES count)
  if(ARG_RENAME AND NOT count EQUAL 1)
    message(FATAL_ERROR "gv_data_files(${target}): RENAME needs exactly one file")
  endif()
  set(folder "${GV_DATA_DIR}/${ARG_DESTINATION}")
  set(outputs "")
  foreach(source IN LISTS ARG_FILES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "gv_data_files(${target}): ${source} does not exist")
    endif()
    if(ARG_RENAME)
      set(name "${ARG_RENAME}")
    else()
      cmake_path(GET source FILENAME name)
    endif()
    set(output "${folder}/${name}")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${output}"
      DEPENDS "${source}"
      COMMENT "Laying out gobbler/${ARG_DESTINATION}/${name}"
      VERBATIM)
    list(APPEND outputs "${output}")
    if(NOT ARG_INSTALL STREQUAL "COPY")
      set_property(GLOBAL APPEND PROPERTY GV_DATA_NOT_COPIED "${ARG_DESTINATION}/${name}")
    endif()
    if(ARG_INSTALL STREQUAL "LINK")
      install(CODE "
        set(GV_LINK_FOLDER [==[${GV_INSTALL_DATA_DIR}/${ARG_DESTINATION}]==])
        set(GV_LINK_NAME [==[${name}]==])
        set(GV_LINK_TARGET [==[${source}]==])
        include([==[${GV_PROGRAM_FOLDER_SCRIPTS}/InstallLink.cmake]==])")
    endif()
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# gv_seed_game_file(<name> SOURCE <file> [DEPENDS <target>...])
# Puts <file> into gobbler/game/<name> of the program folder at every build, but only where no such
# file exists: the copy there belongs to the user. The install puts <file> into game/ of the
# installed data folder, always: that copy is the delivered one, which the programs only read.
function(gv_seed_game_file name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SOURCE" "DEPENDS")
  if(NOT ARG_SOURCE)
    message(FATAL_ERROR "gv_seed_game_file(${name}): SOURCE is required")
  endif()
  string(MAKE_C_IDENTIFIER "gv_seed_${name}" target)
  add_custom_target(${target} ALL
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${ARG_SOURCE}" "-DDESTINATION=${GV_DATA_DIR}/game/${name}"
            -P "${GV_PROGRAM_FOLDER_SCRIPTS}/CopyIfMissing.cmake"
    VERBATIM)
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  install(FILES "${ARG_SOURCE}" DESTINATION "${GV_INSTALL_DATA_DIR}/game" RENAME "${name}")
endfunction()

# The rules of the whole data folder; called once, by assets/CMakeLists.txt.
function(gv_program_folder_rules)
  gv_install_marker()
  # The data files and the levels target may be declared anywhere in the project; install them
  # once everything is read.
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL gv_install_data_folder)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL gv_lay_out_game_data)
endfunction()

# Installs everything the build wrote below ${GV_DATA_DIR}, except the user's game/ folder and the
# files not to be copied, so the installed tree is the one the programs were tested in.
function(gv_install_data_folder)
  string(REGEX REPLACE "([][.*+?^$()|{}\\])" "\\\\\\1" folder "${GV_DATA_DIR}")
  set(excluded REGEX "^${folder}/game(/.*)?$" EXCLUDE)
  get_property(not_copied GLOBAL PROPERTY GV_DATA_NOT_COPIED)
  foreach(rel IN LISTS not_copied)
    string(REGEX REPLACE "([][.*+?^$()|{}\\])" "\\\\\\1" rel "${rel}")
    list(APPEND excluded REGEX "^${folder}/${rel}$" EXCLUDE)
  endforeach()
  install(DIRECTORY "${GV_DATA_DIR}/" DESTINATION "${GV_INSTALL_DATA_DIR}" ${excluded})
endfunction()

# The install marker beside the installed executables: its presence makes them installed programs,
# and its data= line names the data folder, relative to the executables so that the prefix may move.
function(gv_install_marker)
  install(CODE "
    set(GV_MARKER_EXEC_DIR [==[${GV_INSTALL_EXEC_DIR}]==])
    set(GV_MARKER_DATA_DIR [==[${GV_INSTALL_DATA_DIR}]==])
    set(GV_MARKER_NAME [==[${GV_INSTALL_MARKER}]==])
    set(GV_MARKER_OUTPUT [==[${CMAKE_BINARY_DIR}/install-marker]==])
    include([==[${GV_PROGRAM_FOLDER_SCRIPTS}/InstallMarker.cmake]==])")
endfunction()

# Lays out the delivered level.dat from the `levels` target, when the project has one.
function(gv_lay_out_game_data)
  if(NOT TARGET levels)
    message(STATUS "No target `levels`: gobbler/game/level.dat is not laid out")
    return()
  endif()
  set(source "$CACHE{GV_LEVEL_DAT_SOURCE}")
  if(NOT source)
    get_target_property(source levels GV_LEVEL_DAT_SOURCE)
  endif()
  if(NOT source)
    message(FATAL_ERROR "The target `levels` exists but GV_LEVEL_DAT_SOURCE (the compiled level.dat) is not set")
  endif()
  gv_seed_game_file(level.dat SOURCE "${source}" DEPENDS levels)
endfunction()
