#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page under random input in one engine: the soak mode (?soak=SECONDS)
feeds clicks, taps, drags and keys as fast as the page takes them; then no
console error and no uncaught exception may have been reported, the page's
memory may not have grown after the first minute beyond a small margin, the
picture must be the desktop's for the lesson its list shows, and a lesson
played afterwards must draw every picture as the desktop does.

usage: web_soak_test.py --web BUILD/web --reference TOOL --program BUILD/program
                        [--engine chromium|firefox|webkit] [--node FOLDER] [--seconds 120]
"""

import argparse
import sys
import time

import web_support as ws

WORDS = ["deposition", "uplift", "subsidence", "erosion", "fault", "fold", "ash", "lava"]
# The lesson played after the soak, one of each event and a step back.
LESSON = ["deposition", "uplift", "erosion", "subsidence", "fault", "fold", "ash", "lava", "back"]
BUTTONS = {word: i for i, word in enumerate(WORDS + ["back"], 1)}

# A lesson's snapshots in memory: one 357 x 357 picture of RGBA bytes for each
# of its most 15 steps, and the picture shown.
LESSON_PICTURES = 16 * 357 * 357 * 4

# How much memory may grow from the first minute to the end: the core's
# WebAssembly memory, which never shrinks, only by what a lesson still short
# of its most steps may yet keep (a picture a step, the snapshots being in
# memory; a soak that reached the step limit in its first minute grows no
# more), far below a leak of a picture an event; the JavaScript heap
# after a full collection by 10 % and 2 MiB, with the documents and the event
# listeners the engine counts, where it tells them (Chromium alone); elsewhere
# the page's processes' resident memory, which also holds the engine's
# caches and that no test can collect, by 30 % and 32 MiB: a loose bound,
# against a leak of a picture or a page per event. Chromium's resident
# memory is printed, not bounded: it grows with the help pages loaded
# hundreds of times a minute (not without them) while its heap and counts
# stay flat.
MARGINS = {"wasm": (0.0, LESSON_PICTURES), "js heap": (0.10, 2 << 20), "resident": (0.30, 32 << 20)}
COUNTER_MARGINS = {"documents": (0.0, 1), "jsEventListeners": (0.10, 10)}

CALM_JS = """
for (const id of ['caution-ok', 'solved-ok', 'confirm-no', 'answerName-cancel'])
  if (document.getElementById(id).closest('dialog').open) document.getElementById(id).click();
for (const id of ['helpViewer', 'Form3', 'Form2', 'lookBackWindow'])
  if (!document.getElementById(id).hidden) document.querySelector('#' + id + ' .close').click();
for (const menu of document.querySelectorAll('.menu-title[aria-expanded=true]')) menu.click();
return [...document.querySelectorAll('dialog')].some(d => d.open)
  || ['helpViewer', 'Form3', 'Form2', 'lookBackWindow'].some(id => !document.getElementById(id).hidden);
"""


def line_words(tool, program):
    """The list's text for each event, as the desktop writes it."""
    steps = ws.reference(tool, program, ["start"] + WORDS)
    return {step["lines"][-1].split("：", 1)[1]: word for step, word in zip(steps[1:], WORDS)}


def mib(value):
    return f"{value / 1048576:.1f} MiB"


def calm(browser):
    """Every box the soak left open closed, and the exercise ended."""
    for _ in range(10):
        ws.wait_idle(browser, buttons=False)
        if browser.js("return window.strativaProbe.call('exercise_active') === 1"):
            browser.js("document.getElementById('exercise-close').click()")
            browser.js("const yes = document.getElementById('confirm-yes'); if (yes.closest('dialog').open) yes.click();")
        if not browser.js(CALM_JS) and not browser.js("return window.strativaProbe.call('exercise_active') === 1"):
            return True
        time.sleep(0.2)
    return False


def check_soak_picture(browser, args, names):
    lines = browser.js("return [...document.querySelectorAll('#List1 li')].map(li => li.textContent)")
    if not lines:
        print("the soak left no lesson on the page")
        return
    words = ["start"] + [names[line.split("：", 1)[1]] for line in lines[1:]]
    steps = ws.reference(args.reference, args.program, words)
    count, first = ws.differing_pixels(ws.canvas_pixels(browser), steps[-1]["pixels"])
    ws.check(count == 0, f"after the soak {count} pixels differ from the desktop's picture of {lines}, the first at {first}")
    ws.check(lines == steps[-1]["lines"], f"after the soak the list {lines} is not the desktop's {steps[-1]['lines']}")
    print(f"after the soak: a lesson of {len(lines)} events, its picture the desktop's")


def check_lesson(browser, args):
    steps = ws.reference(args.reference, args.program, ["start"] + LESSON)
    ws.click_menu(browser, "game", "START")
    ws.wait_idle(browser)
    compared = 0
    for index, word in enumerate(["start"] + LESSON):
        if index:
            browser.driver.find_element("id", f"Command{BUTTONS[word]}").click()
            if steps[index]["caution"]:
                browser.wait_for("return document.getElementById('caution').open", 5, "the caution box")
                browser.driver.find_element("id", "caution-ok").click()
            ws.wait_idle(browser)
        count, first = ws.differing_pixels(ws.canvas_pixels(browser), steps[index]["pixels"])
        ws.check(count == 0, f"after the soak, {word}: {count} pixels differ, the first at {first}")
        compared += 1
    print(f"after the soak: a lesson of {compared} pictures, each the desktop's")


def check_memory(samples, counters):
    first, minute, end = samples
    for name, (ratio, room) in MARGINS.items():
        if name not in end or (name == "resident" and counters[0]):
            continue
        limit = minute[name] * (1 + ratio) + room
        ws.check(
            end[name] <= limit,
            f"{name} grew from {mib(minute[name])} after the first minute to {mib(end[name])} at the end"
            f" (at most {mib(limit)})",
        )
    if counters[0]:
        for name, (ratio, room) in COUNTER_MARGINS.items():
            limit = counters[1][name] * (1 + ratio) + room
            ws.check(
                counters[2][name] <= limit,
                f"{name} grew from {counters[1][name]} after the first minute to {counters[2][name]} (at most {limit:.0f})",
            )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=int, default=120)
    parser.add_argument("--seed", type=int, default=20261231)
    ws.add_engine_argument(parser)
    args = parser.parse_args()

    names = line_words(args.reference, args.program)
    with ws.page_session(args.engine, args.web, node=args.node) as (browser, server):
        browser.open(f"{server.url}?soak={args.seconds}&seed={args.seed}")
        browser.wait_for("return window.strativaSoak !== undefined", 10, "the soak to start")
        began = time.monotonic()
        samples, counters = [browser.memory()], [getattr(browser, "counters", None)]
        time.sleep(max(0, began + min(60, args.seconds / 2) - time.monotonic()))
        samples.append(browser.memory())
        counters.append(getattr(browser, "counters", None))
        browser.wait_for("return window.strativaSoak.done", args.seconds + 60, "the soak to end")
        fed = browser.js("return window.strativaSoak")
        ws.wait_idle(browser, buttons=False)
        samples.append(browser.memory())
        counters.append(getattr(browser, "counters", None))
        errors = browser.console_errors()
        ws.check(errors == [], f"the soak brought {len(errors)} errors: {errors[:5]}")
        check_memory(samples, counters)
        seconds = (fed["endedAt"] - fed["startedAt"]) / 1000
        print(
            f"{args.engine}: {fed['fed']} events fed in {seconds:.0f} s ({fed['fed'] / seconds:.0f} a second:"
            f" {fed['clicks']} clicks, {fed['taps']} taps, {fed['keys']} keys, {fed['drags']} drags,"
            f" {fed['doubleClicks']} double clicks; seed {fed['seed']})"
        )
        for name in samples[0]:
            print(
                f"{args.engine}: {name} memory at the start {mib(samples[0][name])}, after the first minute"
                f" {mib(samples[1][name])}, at the end {mib(samples[2][name])}"
            )
        if counters[0]:
            print(f"{args.engine}: DOM counters at the start, after the first minute and at the end: {counters}")
        if "js heap" not in samples[0]:
            print(f"{args.engine}: the engine tells a test no JavaScript heap size; its processes' memory stands in")
        check_soak_picture(browser, args, names)
        ws.check(calm(browser), "the boxes the soak opened could not all be closed")
        check_lesson(browser, args)
        errors = browser.console_errors()
        ws.check(errors == [], f"the lesson after the soak brought errors: {errors[:5]}")
    return ws.outcome(f"the page stood {args.seconds} s of random input in {args.engine}")


if __name__ == "__main__":
    sys.exit(main())
