# SPDX-License-Identifier: GPL-3.0-or-later
# Included by the install script with GV_MARKER_EXEC_DIR and GV_MARKER_DATA_DIR (relative to the
# prefix, or absolute), GV_MARKER_NAME and GV_MARKER_OUTPUT (a scratch folder of the build) set:
# writes the install marker and installs it beside the executables. Its data= line is relative to
# the executables' folder when both folders lie in the prefix, so the installed tree may move.
foreach(_gv_var EXEC DATA)
  if(IS_ABSOLUTE "${GV_MARKER_${_gv_var}_DIR}")
    set(_gv_${_gv_var} "${GV_MARKER_${_gv_var}_DIR}")
  else()
    set(_gv_${_gv_var} "${CMAKE_INSTALL_PREFIX}/${GV_MARKER_${_gv_var}_DIR}")
  endif()
  cmake_path(NORMAL_PATH _gv_${_gv_var})
endforeach()
if(IS_ABSOLUTE "${GV_MARKER_EXEC_DIR}" OR IS_ABSOLUTE "${GV_MARKER_DATA_DIR}")
  set(_gv_data_line "${_gv_DATA}")
else()
  cmake_path(RELATIVE_PATH _gv_DATA BASE_DIRECTORY "${_gv_EXEC}" OUTPUT_VARIABLE _gv_data_line)
endif()
string(REGEX REPLACE "/$" "" _gv_data_line "${_gv_data_line}")
# One folder per install target, so that installs into several prefixes at once do not share a file.
string(SHA1 _gv_where "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(_gv_marker "${GV_MARKER_OUTPUT}/${_gv_where}/${GV_MARKER_NAME}")
file(WRITE "${_gv_marker}"
  "# Gobbler and Mapsmith are installed: they keep levels and scores in each user's data folder and\n"
  "# never write here. Their pictures, sounds, help and delivered levels lie in data=, relative to\n"
  "# this folder.\n"
  "data=${_gv_data_line}\n")
file(INSTALL DESTINATION "${_gv_EXEC}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${_gv_marker}")
