# Included by the install script with GV_SEED_SOURCE and GV_SEED_NAME set: installs the file into
# gobbler/game/ of the prefix unless one is there already (a player's or designer's copy).
set(_gv_target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/gobbler/game/${GV_SEED_NAME}")
if(EXISTS "${_gv_target}" OR IS_SYMLINK "${_gv_target}")
  message(STATUS "Kept: ${_gv_target}")
else()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/gobbler/game" TYPE FILE FILES "${GV_SEED_SOURCE}"
       RENAME "${GV_SEED_NAME}")
endif()
