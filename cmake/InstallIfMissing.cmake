# Included by the install script with GV_SEED_FOLDER (relative to the prefix, or absolute),
# GV_SEED_SOURCE and GV_SEED_NAME set: installs the file into that folder unless one is there
# already (a player's or designer's copy).
if(IS_ABSOLUTE "${GV_SEED_FOLDER}")
  set(_gv_folder "${GV_SEED_FOLDER}")
else()
  set(_gv_folder "${CMAKE_INSTALL_PREFIX}/${GV_SEED_FOLDER}")
endif()
set(_gv_target "$ENV{DESTDIR}${_gv_folder}/${GV_SEED_NAME}")
if(EXISTS "${_gv_target}" OR IS_SYMLINK "${_gv_target}")
  message(STATUS "Kept: ${_gv_target}")
else()
  file(INSTALL DESTINATION "${_gv_folder}" TYPE FILE FILES "${GV_SEED_SOURCE}" RENAME "${GV_SEED_NAME}")
endif()
