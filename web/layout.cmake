# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Lays the web edition out in OUT_DIR: the page, the WebAssembly module, the
# data files of the program folder PROGRAM_DIR the page uses (sounds, the
# creature's pictures, the program icon, also in the manifest's sizes) and
# the help pages with their pictures. The service worker and the page get the list of these files.
#
# cmake -DWASM_DIR=... -DPROGRAM_DIR=... -DPAGE_DIR=... -DOUT_DIR=... -DVERSION=... -P layout.cmake
# IN_LIST below.
cmake_policy(SET CMP0057 NEW)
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

# The deferred scripts index.html lists (files.js, the core's script, the
# shell's parts, strativa.js) become one file, joined in the page's order:
# a dozen files over a browser's six connections take twice as long to
# arrive as one. A file ends with a newline and a ";" so that it cannot run
# on into the next; a "use strict" opening a file would stand at the head of
# the whole file or nowhere, so the parts keep theirs inside their functions.
set(joined_name strativa-page.js)
file(READ "${PAGE_DIR}/index.html" page)
string(REGEX MATCHALL "<script src=\"[^\"]+\" defer></script>\n" joined_tags "${page}")
set(joined)
foreach(tag ${joined_tags})
  string(REGEX REPLACE "^<script src=\"([^\"]+)\".*" "\\1" name "${tag}")
  list(APPEND joined "${name}")
  if(NOT joined_tag_done)
    string(REPLACE "${tag}" "<script src=\"${joined_name}\" defer></script>\n" page "${page}")
    set(joined_tag_done TRUE)
  else()
    string(REPLACE "${tag}" "" page "${page}")
  endif()
endforeach()
if(NOT "files.js" IN_LIST joined OR NOT "strativa-core.js" IN_LIST joined)
  message(FATAL_ERROR "index.html lists no deferred files.js and strativa-core.js")
endif()
string(REGEX MATCHALL "<script src=" script_tags "${page}")
list(LENGTH script_tags script_tag_count)
if(NOT script_tag_count EQUAL 1)
  message(FATAL_ERROR "index.html loads a script the layout does not join: write it as <script src=\"NAME\" defer></script>")
endif()
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${OUT_DIR}/index.html" "${page}")

# The page's other scripts stay files of their own: soak.js, loaded only
# for the soak test, and help-links.js, which the help pages load.
file(GLOB page_scripts LIST_DIRECTORIES false RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*.js")
list(REMOVE_ITEM page_scripts ${joined})
list(SORT page_scripts)
set(files index.html strativa.css strativa.webmanifest ${page_scripts} ${joined_name} strativa-core.wasm)
list(TRANSFORM page_scripts PREPEND "${PAGE_DIR}/" OUTPUT_VARIABLE page_script_paths)
file(COPY "${PAGE_DIR}/strativa.css" "${PAGE_DIR}/strativa.webmanifest" ${page_script_paths}
          "${WASM_DIR}/strativa-core.wasm"
     DESTINATION "${OUT_DIR}")

# Writes the joined script from its parts; files.js, made last, is left out
# while the digest below is taken, since it holds that digest.
function(write_joined with_files)
  set(text "")
  foreach(name ${joined})
    if(name STREQUAL "files.js")
      if(NOT with_files)
        continue()
      endif()
      set(path "${OUT_DIR}/files.js")
    elseif(name STREQUAL "strativa-core.js")
      set(path "${WASM_DIR}/strativa-core.js")
    else()
      set(path "${PAGE_DIR}/${name}")
    endif()
    file(READ "${path}" part)
    if(part MATCHES "(^|\n)[\"']use strict[\"']")
      message(FATAL_ERROR "${name} opens with \"use strict\": joined, it would hold for every script or for none")
    endif()
    string(APPEND text "${part}\n;\n")
  endforeach()
  file(WRITE "${OUT_DIR}/${joined_name}" "${text}")
endfunction()
write_joined(FALSE)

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
write_joined(TRUE)
configure_file("${PAGE_DIR}/sw.js.in" "${OUT_DIR}/sw.js" @ONLY)
