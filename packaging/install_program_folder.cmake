# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs at install time: copies the data files the build made in the program
# folder, whatever files the generator makes today. Left out are programs
# (each is installed by its own target, which sets its permissions), hidden
# files (the lock of a running instance) and the snapshots of steps 2 and up
# that a run from the build tree may have left; the initial section
# 1TISOU.BMP is data and goes along.
#
# Inputs: STRATIVA_FROM (the build's program folder) and STRATIVA_TO (the
# installed program folder, below the install prefix).

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(strativa_not_data "^(\\..*|([2-9]|[1-9][0-9]+)TISOU\\.BMP)$")

file(GLOB names LIST_DIRECTORIES false RELATIVE "${STRATIVA_FROM}" "${STRATIVA_FROM}/*")
set(data_files "")
foreach(name IN LISTS names)
  file(READ "${STRATIVA_FROM}/${name}" magic LIMIT 4 HEX)
  if(NOT name MATCHES "${strativa_not_data}" AND NOT magic STREQUAL "7f454c46")
    list(APPEND data_files "${STRATIVA_FROM}/${name}")
  endif()
endforeach()
if(NOT EXISTS "${STRATIVA_FROM}/1TISOU.BMP")
  message(FATAL_ERROR "The program folder ${STRATIVA_FROM} holds no 1TISOU.BMP: build first")
endif()

file(INSTALL ${data_files} DESTINATION "${STRATIVA_TO}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

cmake_policy(POP)
