#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes local-files.js into the web edition's folder: the WebAssembly
module and the sounds as text, for a page opened straight from a disk or a
USB stick (file://), where a browser fetches no file. A page served over
HTTP never loads it.

usage: local_files.py FOLDER"""

import base64
import json
import os
import sys

folder = sys.argv[1]
names = ["strativa-core.wasm"] + sorted(n for n in os.listdir(folder) if n.endswith(".wav"))
files = {}
for name in names:
    with open(os.path.join(folder, name), "rb") as f:
        files[name] = base64.b64encode(f.read()).decode("ascii")
with open(os.path.join(folder, "local-files.js"), "w", encoding="utf-8") as out:
    out.write("// SPDX-FileCopyrightText: 2026 Strativa developers\n")
    out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
    out.write("// Made by the build, for a page opened from a file: " + ", ".join(names) + ".\n")
    out.write('"use strict";\nself.strativaLocalFiles = ')
    json.dump(files, out, indent=0)
    out.write(";\n")
