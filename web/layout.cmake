# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Lays the web edition out in OUT_DIR: the page, the WebAssembly module, the
# data files of the program folder PROGRAM_DIR the page uses (sounds, the
# creature's pictures, the program icon, also in the manifest's sizes) and
# the help pages with their pictures. The service worker and the page get the list of these files.
#
# cmake -DWASM_DIR=... -DPROGRAM_DIR=... -DPAGE_DIR=... -DOUT_DIR=... -DVERSION=... -P layout.cmake
foreach(variable WASM_DIR PROGRAM_DIR PAGE_DIR OUT_DIR VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "layout.cmake needs -D${variable}=...")
  endif()
endforeach()

# The folder is the edition's alone and is made anew each time.
if(EXISTS "${OUT_DIR}/CMakeFiles" OR EXISTS "${OUT_DIR}/CMakeCache.txt")
  message(FATAL_ERROR "${OUT_DIR} holds a build; the web edition needs a folder of its own")
endif()
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")

# The page's scripts: the shell's parts, strativa.js and help-links.js.
file(GLOB page_scripts LIST_DIRECTORIES false RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*.js")
list(SORT page_scripts)
set(files index.html strativa.css strativa.webmanifest ${page_scripts} strativa-core.js strativa-core.wasm)
list(TRANSFORM page_scripts PREPEND "${PAGE_DIR}/" OUTPUT_VARIABLE page_script_paths)
file(COPY "${PAGE_DIR}/strativa.css" "${PAGE_DIR}/strativa.webmanifest" ${page_script_paths}
          "${WASM_DIR}/strativa-core.js" "${WASM_DIR}/strativa-core.wasm"
     DESTINATION "${OUT_DIR}")
configure_file("${PAGE_DIR}/index.html" "${OUT_DIR}/index.html" @ONLY)

# The data files, under the names the core gives them.
file(GLOB data_files LIST_DIRECTORIES false RELATIVE "${PROGRAM_DIR}"
     "${PROGRAM_DIR}/*.wav" "${PROGRAM_DIR}/*.ICO" "${PROGRAM_DIR}/help-*.png"
     "${PROGRAM_DIR}/strativa-32.png" "${PROGRAM_DIR}/strativa-64.png"
     "${PROGRAM_DIR}/strativa-192.png" "${PROGRAM_DIR}/strativa-512.png")
list(SORT data_files)
foreach(name ${data_files})
  file(COPY "${PROGRAM_DIR}/${name}" DESTINATION "${OUT_DIR}")
  list(APPEND files "${name}")
endforeach()
set(sounds)
foreach(name ${data_files})
  if(name MATCHES "\\.wav$")
    list(APPEND sounds "${name}")
  endif()
endforeach()

# The help files are HTML under another suffix; a browser shows a page only
# under .html, so each becomes NAME.html and the links between them follow.
# Each also loads help-links.js, which tells the viewer what is followed in
# it where the viewer cannot look into it (the folder opened from a file).
file(GLOB help_files LIST_DIRECTORIES false RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/*.hlp")
list(SORT help_files)
set(help_names)
foreach(name ${help_files})
  string(REGEX REPLACE "\\.hlp$" "" stem "${name}")
  list(APPEND help_names "${stem}")
endforeach()
foreach(stem ${help_names})
  file(READ "${PROGRAM_DIR}/${stem}.hlp" page)
  foreach(other ${help_names})
    string(REPLACE "href=\"${other}.hlp" "href=\"${other}.html" page "${page}")
  endforeach()
  string(FIND "${page}" "</body>" body_end)
  if(body_end LESS 0)
    message(FATAL_ERROR "${stem}.hlp has no </body>")
  endif()
  string(REPLACE "</body>" "<script src=\"help-links.js\"></script>\n</body>" page "${page}")
  file(WRITE "${OUT_DIR}/${stem}.html" "${page}")
  list(APPEND files "${stem}.html")
endforeach()
if(NOT sounds OR NOT help_names)
  message(FATAL_ERROR "${PROGRAM_DIR} holds no sounds or no help files: build strativa_data first")
endif()

# One name for this set of files: a service worker that finds a new name
# fetches them all again and drops the old ones.
set(digest_input "")
foreach(name ${files})
  file(SHA256 "${OUT_DIR}/${name}" digest)
  string(APPEND digest_input "${name} ${digest}\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 digest)

function(js_array out)
  set(text "")
  foreach(item ${ARGN})
    if(text)
      string(APPEND text ",\n  ")
    endif()
    string(APPEND text "\"${item}\"")
  endforeach()
  set(${out} "[\n  ${text}\n]" PARENT_SCOPE)
endfunction()
js_array(FILE_LIST "./" files.js ${files})
js_array(SOUND_LIST ${sounds})
set(CACHE_NAME "strativa-${VERSION}-${digest}")
configure_file("${PAGE_DIR}/files.js.in" "${OUT_DIR}/files.js" @ONLY)
configure_file("${PAGE_DIR}/sw.js.in" "${OUT_DIR}/sw.js" @ONLY)
