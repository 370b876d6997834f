# SPDX-License-Identifier: GPL-3.0-or-later
# Included by the install script with GV_LINK_FOLDER (relative to the prefix, or absolute),
# GV_LINK_NAME and GV_LINK_TARGET (a file relative to the prefix, or absolute) set: installs a
# symbolic link to it. The link is relative when its target lies in the prefix too (as a Debian
# package's links within /usr must be), absolute otherwise.
if(IS_ABSOLUTE "${GV_LINK_FOLDER}")
  set(_gv_folder "${GV_LINK_FOLDER}")
else()
  set(_gv_folder "${CMAKE_INSTALL_PREFIX}/${GV_LINK_FOLDER}")
endif()
cmake_path(NORMAL_PATH _gv_folder)
if(NOT IS_ABSOLUTE "${GV_LINK_TARGET}")
  set(GV_LINK_TARGET "${CMAKE_INSTALL_PREFIX}/${GV_LINK_TARGET}")
endif()
cmake_path(NORMAL_PATH GV_LINK_TARGET)
set(_gv_prefix "${CMAKE_INSTALL_PREFIX}/")
cmake_path(NORMAL_PATH _gv_prefix)
string(FIND "${GV_LINK_TARGET}" "${_gv_prefix}" _gv_at)
if(_gv_at EQUAL 0)
  cmake_path(RELATIVE_PATH GV_LINK_TARGET BASE_DIRECTORY "${_gv_folder}" OUTPUT_VARIABLE _gv_target)
else()
  set(_gv_target "${GV_LINK_TARGET}")
endif()
set(_gv_link "$ENV{DESTDIR}${_gv_folder}/${GV_LINK_NAME}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${_gv_folder}")
message(STATUS "Installing: ${_gv_link} -> ${_gv_target}")
file(REMOVE "${_gv_link}")
file(CREATE_LINK "${_gv_target}" "${_gv_link}" SYMBOLIC)
