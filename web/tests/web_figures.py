#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Figures of the web edition in headless Chromium: what the page loads,
when it first paints and is ready; from the navigation to the first picture
on the screen and to the page's being ready, beside its floor
(first_picture_floor.html: one canvas drawing one picture, loaded in turn
with the page, each in a new browser); how long its animations take against
ticks x interval, the browser's CPU while animating and while idle, and how
long a practice exercise of each level takes to make on the page's thread.
With --screenshot, also a picture of Form1 after a short lesson; with
--exercise-screenshot, one of an exercise beside Form1 after a wrong attempt.

usage: web_figures.py --web BUILD/web [--screenshot docs/web-lesson.png]
                      [--exercise-screenshot docs/web-exercise.png] [--runs N] [--practices N]
                      [--first-pictures N] [--first-picture-only]
"""

import argparse
import os
import shutil
import statistics
import tempfile
import time
import urllib.parse

import web_support as ws

ANIMATED = [("deposition", 1), ("uplift", 2), ("erosion", 4), ("subsidence", 3), ("fold", 6), ("lava", 8)]


def start_lesson(browser):
    browser.driver.find_element("css selector", "#game .menu-title").click()
    browser.driver.find_element("id", "START").click()


def first_visit(web_dir, server):
    browser = ws.Browser()
    try:
        browser.open(server.url)
        timing = browser.js(
            """const paint = Object.fromEntries(performance.getEntriesByType('paint').map(e => [e.name, e.startTime]));
               return [paint['first-paint'], paint['first-contentful-paint'], window.strativaProbe.readyMs];"""
        )
        browser.wait_for("return navigator.serviceWorker.controller !== null", 20)
        loaded = {urllib.parse.unquote(path.split("?")[0]).lstrip("/") or "index.html"
                  for path, status in server.requests if status == 200}
        size = sum(os.path.getsize(os.path.join(web_dir, p)) for p in loaded if p != "sw.js")
        return timing, size
    finally:
        browser.quit()


FIRST_PAINT = "performance.getEntriesByType('paint').find(e => e.name === 'first-paint')"


def first_pictures(server, runs):
    """For the page and its floor in turn, each in a new browser with an
    empty profile, so that nothing comes from a cache: the navigation to the
    first picture on the screen, the first paint (the page's first frame
    shows the picture the core draws first: the canvas lies on the same
    blue; the floor's shows its canvas drawn), and to being ready (the page:
    the core has drawn that picture and the controls answer; the floor: its
    picture drawn). Each as [on the screen, ready] in ms."""
    folder = tempfile.mkdtemp(prefix="strativa-floor-")
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "first_picture_floor.html"),
                os.path.join(folder, "index.html"))
    floor_server = ws.Server(folder).start()
    page, floor = [], []
    try:
        for _ in range(runs):
            for url, times in ((server.url, page), (floor_server.url, floor)):
                browser = ws.Browser()
                try:
                    browser.open(url)
                    ready = browser.js("return window.strativaProbe.readyMs")
                    # The paint is reported once the frame is presented.
                    browser.wait_for(f"return {FIRST_PAINT} !== undefined", 10, "the first paint")
                    times.append([browser.js(f"return {FIRST_PAINT}.startTime"), ready])
                finally:
                    browser.quit()
    finally:
        floor_server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return page, floor


def spread(values):
    return f"min {min(values):.1f}  median {statistics.median(values):.1f}  max {max(values):.1f}"


def animations(server, runs):
    ratios = {word: [] for word, _ in ANIMATED}
    cpu_busy, cpu_idle = [], []
    for _ in range(runs):
        browser = ws.Browser()
        try:
            browser.open(server.url)
            start_lesson(browser)
            # the creature alone, for 5 s
            pids = browser.browser_pids()
            before, wall = ws.cpu_seconds(pids), time.monotonic()
            time.sleep(5)
            cpu_idle.append((ws.cpu_seconds(pids) - before) / (time.monotonic() - wall))
            for word, button in ANIMATED:
                pids = browser.browser_pids()
                before, wall = ws.cpu_seconds(pids), time.monotonic()
                ws.press_and_wait(browser, button)
                if word == "fold":
                    cpu_busy.append((ws.cpu_seconds(pids) - before) / (time.monotonic() - wall))
            for a, (word, _) in zip(browser.js("return window.strativaProbe.animations"), ANIMATED):
                clock_ms = a["endAt"] - a["startedAt"]
                ratios[word].append((clock_ms, a["wallMs"] / clock_ms))
        finally:
            browser.quit()
    return ratios, cpu_idle, cpu_busy


def screenshot(server, path):
    browser = ws.Browser(800, 600)
    try:
        browser.open(server.url)
        start_lesson(browser)
        for button in (1, 2, 4, 3, 1, 7, 5):
            ws.press_and_wait(browser, button)
        time.sleep(1.2)  # the creature shows
        with open(path, "wb") as f:
            f.write(browser.driver.find_element("id", "Form1").screenshot_as_png)
    finally:
        browser.quit()


def practices(server, count):
    """Practice exercises of each level drawn by the page, `count` a level,
    each timed around the core's call on the page's thread."""
    browser = ws.Browser()
    times = {level: [] for level in (1, 2, 3)}
    try:
        browser.open(server.url)
        for level in (1, 2, 3):
            for _ in range(count):
                made = browser.js("return window.strativaProbe.practices.length")
                browser.driver.find_element("css selector", "#MONDAI .menu-title").click()
                browser.driver.find_element("id", f"RENSHU{level}").click()
                browser.wait_for(f"return window.strativaProbe.practices.length > {made}", 60)
                times[level].append(browser.js("return window.strativaProbe.practices.at(-1).ms"))
    finally:
        browser.quit()
    return times


# The worksheet program's first sheet of level 1, seed 3, with a title.
EXERCISE = '{"format": "strativa-exercise", "version": 1, "title": "もんだい 1", "events": ["堆積", "隆起", "しん食", "沈降"]}'


def exercise_screenshot(server, path):
    browser = ws.Browser(1100, 800)
    folder = tempfile.mkdtemp(prefix="strativa-figures-")
    try:
        file = os.path.join(folder, "mondai-1.strativa")
        with open(file, "w", encoding="utf-8") as f:
            f.write(EXERCISE)
        browser.open(server.url)
        browser.driver.find_element("id", "exercise-file").send_keys(file)
        browser.wait_for("return window.strativaProbe.call('exercise_active') === 1", 10)
        for button in (1, 2, 3, 1):
            ws.press_and_wait(browser, button)
        browser.wait_for("return document.getElementById('status').textContent !== ''", 10)
        time.sleep(1.2)  # the creature shows
        with open(path, "wb") as f:
            f.write(browser.driver.find_element("id", "stage").screenshot_as_png)
    finally:
        browser.quit()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--screenshot")
    parser.add_argument("--exercise-screenshot")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--practices", type=int, default=20)
    parser.add_argument("--first-pictures", type=int, default=7)
    parser.add_argument("--first-picture-only", action="store_true")
    args = parser.parse_args()
    web_dir = os.path.abspath(args.web)
    server = ws.Server(web_dir).start()
    try:
        page, floor = first_pictures(server, args.first_pictures)
        for i, what in enumerate(("the first picture on the screen (first paint)",
                                  "ready (the page: the core's picture drawn, the controls answer)")):
            mine, theirs = [t[i] for t in page], [t[i] for t in floor]
            print(f"navigation to {what}, {args.first_pictures} loads each in turn (ms):")
            print(f"  page:  {spread(mine)}")
            print(f"  floor: {spread(theirs)}   (one canvas drawing one picture)")
            print(f"  page median / floor median: {statistics.median(mine) / statistics.median(theirs):.2f};"
                  f" each load / the floor load beside it: {spread([p / f for p, f in zip(mine, theirs)])}")
        if args.first_picture_only:
            return
        total = sum(os.path.getsize(os.path.join(web_dir, f)) for f in os.listdir(web_dir))
        wasm = os.path.getsize(os.path.join(web_dir, "strativa-core.wasm"))
        timing, loaded = first_visit(web_dir, server)
        print(f"folder: {total / 1024:.0f} KiB in {len(os.listdir(web_dir))} files; the module {wasm / 1024:.0f} KiB")
        print(f"first visit loads {loaded / 1024:.0f} KiB (every file, for use without a network)")
        print(f"first paint {timing[0]:.0f} ms, first contentful paint {timing[1]:.0f} ms, ready {timing[2]:.0f} ms")
        ratios, idle, busy = animations(server, args.runs)
        print(f"animation durations over {args.runs} runs (clock time to the end; wall / clock time):")
        for word, values in ratios.items():
            clock_ms = values[0][0]
            r = [v[1] for v in values]
            print(f"  {word:11} {clock_ms:6.0f} ms: median {statistics.median(r):.3f}, worst {max(r):.3f}")
        print(f"CPU of the browser: idle with the creature {100 * statistics.median(idle):.1f} %,"
              f" during the fold {100 * statistics.median(busy):.1f} % of one core (median)")
        times = practices(server, args.practices)
        print(f"a practice exercise made in the page, {args.practices} seeds a level (median, slowest):")
        for level, values in times.items():
            print(f"  level {level}: {statistics.median(values):.0f} ms, {max(values):.0f} ms")
        if args.screenshot:
            screenshot(server, args.screenshot)
            print(f"wrote {args.screenshot}")
        if args.exercise_screenshot:
            exercise_screenshot(server, args.exercise_screenshot)
            print(f"wrote {args.exercise_screenshot}")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
