# SPDX-License-Identifier: GPL-3.0-or-later
# Included by the install script with GV_DESKTOP_TEMPLATE, GV_DESKTOP_OUTPUT and GV_DESKTOP_PROGRAM
# (the executable, relative to the prefix or absolute) set: writes the menu entry with the
# executable's installed path and installs it into share/applications.
if(IS_ABSOLUTE "${GV_DESKTOP_PROGRAM}")
  set(_gv_program "${GV_DESKTOP_PROGRAM}")
else()
  set(_gv_program "${CMAKE_INSTALL_PREFIX}/${GV_DESKTOP_PROGRAM}")
endif()
cmake_path(NORMAL_PATH _gv_program)
# Exec is a command line: a path with characters the shell would read is quoted, and inside the
# quotes ", `, $ and \ are escaped. The file format then doubles every backslash once more.
set(GV_TRY_EXEC "${_gv_program}")
if(_gv_program MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _gv_quoted "${_gv_program}")
  set(GV_EXEC "\"${_gv_quoted}\"")
else()
  set(GV_EXEC "${_gv_program}")
endif()
string(REPLACE "\\" "\\\\" GV_EXEC "${GV_EXEC}")
string(REPLACE "\\" "\\\\" GV_TRY_EXEC "${GV_TRY_EXEC}")
# One folder per install target, so that installs into several prefixes at once do not share a file.
string(SHA1 _gv_where "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(GET GV_DESKTOP_OUTPUT PARENT_PATH _gv_out)
cmake_path(GET GV_DESKTOP_OUTPUT FILENAME _gv_name)
set(_gv_entry "${_gv_out}/${_gv_where}/${_gv_name}")
configure_file("${GV_DESKTOP_TEMPLATE}" "${_gv_entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${_gv_entry}")
