# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=<file> -DDESTINATION=<file> -P CopyIfMissing.cmake
# Copies SOURCE to DESTINATION unless something is there already: that copy belongs to the user
# (edited levels, a hall of fame) and a rebuild must not replace it.
if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
  message(FATAL_ERROR "CopyIfMissing.cmake needs -DSOURCE=... and -DDESTINATION=...")
endif()
if(EXISTS "${DESTINATION}" OR IS_SYMLINK "${DESTINATION}")
  return()
endif()
if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "Cannot lay out ${DESTINATION}: ${SOURCE} does not exist")
endif()
cmake_path(GET DESTINATION PARENT_PATH folder)
file(MAKE_DIRECTORY "${folder}")
# Copied beside and renamed, so a program reading the folder never sees half a file.
file(COPY_FILE "${SOURCE}" "${DESTINATION}.part")
file(RENAME "${DESTINATION}.part" "${DESTINATION}")
message(STATUS "Laid out ${DESTINATION}")
