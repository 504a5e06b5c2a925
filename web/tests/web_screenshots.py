#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A screenshot of the page after the same short lesson in each engine, for
the documents: OUT/web-ENGINE.png. WebKit's MiniBrowser needs an X display:
run the script under xvfb-run.

usage: xvfb-run -a -s "-screen 0 1920x1200x24" web_screenshots.py --web BUILD/web
           --node BUILD/web-node --out docs [--engines chromium firefox webkit]
"""

import argparse
import os

import web_support as ws


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--node")
    parser.add_argument("--out", required=True)
    parser.add_argument("--engines", nargs="+", default=list(ws.ENGINES), choices=ws.ENGINES)
    args = parser.parse_args()
    for engine in args.engines:
        with ws.page_session(engine, args.web, node=args.node) as (browser, server):
            browser.set_viewport(900, 560)
            browser.open(server.url)
            ws.click_menu(browser, "game", "START")
            ws.wait_idle(browser)
            for button in (2, 4, 3, 1, 6, 7):
                ws.press_and_wait(browser, button)
            path = os.path.join(args.out, f"web-{engine}.png")
            browser.screenshot(path)
            print(f"{engine}: {path}")


if __name__ == "__main__":
    main()
