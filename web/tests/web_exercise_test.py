#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The exercises (もんだい) of the web edition in headless Chromium, against
the desktop's files and pictures: an exercise file written by the worksheet
program opened through the file input and solved through the real buttons
after a wrong attempt, the outline of the differing area, the answer after
its confirmation, bad files, ?exercise= of the same site and of another,
practice exercises of each level against the desktop's generator for the
same seed, the lesson saved as a download, the pupil's answer saved as a
download and read back as the teacher's marking reads it, an answer file
opened with the pupil's lesson pressed again, the link a pupil page's QR code
holds (#e=…) and its damaged forms, the window beside or below Form1, and the
look back at a past step.

usage: web_exercise_test.py --web BUILD/web --reference TOOL --sheet TOOL --program BUILD/program
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import web_support as ws

# The texts of the desktop's 「もんだい」 menu and window.
MENU = {
    "HIRAKU": "もんだいをひらく…",
    "RENSHU1": "れんしゅうもんだい（やさしい）",
    "RENSHU2": "れんしゅうもんだい（ふつう）",
    "RENSHU3": "れんしゅうもんだい（むずかしい）",
    "HOZON": "いまのできごとをほぞん…",
}
SOLVED = "せいかい！\nこの地層ができるまでのできごとを見つけました。\n「１つ前にもどる」をつかった回数：{} 回"
DIFFERS = "ちがうところがあります"
def count_line(events, done):
    """The count line, numbered as the list numbers the steps (ＳＴＡＲＴ is 1)."""
    return f"見つけるできごと：2〜{events + 1} 番\u3000\u3000いま：{done + 1} 番まで"
NOTHING_TO_SAVE = "ほぞんするできごとがまだありません。"
OTHER_SITE = "「{}」はほかのサイトのファイルなので開けません。\nこのページと同じサイトにあるもんだいのファイルだけを開けます。"

PANEL_JS = """
const text = (id) => document.getElementById(id).textContent;
return {
  shown: !document.getElementById('exerciseWindow').hidden,
  heading: text('heading'), count: text('eventCount'), status: text('status'),
  statusColour: getComputedStyle(document.getElementById('status')).color,
  answer: document.getElementById('answer').hidden ? null : text('answer'),
  answerButton: !document.getElementById('showAnswer').disabled,
  solved: document.getElementById('solved').open ? text('solved-text') : null,
  solvedTitle: text('solved-title'),
  caution: document.getElementById('caution').open ? text('caution-text') : null,
  active: window.strativaProbe.call('exercise_active') === 1,
  lines: [...document.querySelectorAll('#List1 li')].map(li => li.textContent),
};
"""


def panel(browser):
    return browser.js(PANEL_JS)


def open_file(browser, path):
    browser.driver.find_element("id", "exercise-file").send_keys(path)


def wait_panel_or_caution(browser):
    browser.wait_for(
        "return document.getElementById('caution').open || window.strativaProbe.call('exercise_active') === 1",
        20,
        "the exercise or a caution",
    )


def close_caution(browser):
    browser.driver.find_element("id", "caution-ok").click()
    browser.wait_for("return !document.getElementById('caution').open", 5, "the caution box to close")


def differing_box(a, b):
    """Left, top, width, height of the pixels in which two pictures differ."""
    width, height, pa = a
    _, _, pb = b
    xs, ys = [], []
    for i in range(0, len(pa), 3):
        if pa[i : i + 3] != pb[i : i + 3]:
            xs.append((i // 3) % width)
            ys.append((i // 3) // width)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def check_outline(browser, box, label):
    """The outline canvas lies over the target's border: its pixel (x, y) is
    the picture's (x - 1, y - 1). The desktop draws the outline one pixel
    outside the differing area, in white with black dashes over it."""
    width, height, rgba = ws.canvas_pixels(browser, "target-outline", alpha=True)
    painted = {}
    for i in range(0, len(rgba), 4):
        if rgba[i + 3]:
            painted[((i // 4) % width, (i // 4) // width)] = tuple(rgba[i : i + 4])
    if box is None:
        ws.check(not painted, f"{label}: {len(painted)} outline pixels where nothing differs")
        return
    left, top, w, h = box
    x0, y0, x1, y1 = left, top, left + w + 1, top + h + 1
    frame = {(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)} | {(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)}
    frame = {(x, y) for x, y in frame if 0 <= x < width and 0 <= y < height}
    ws.check(set(painted) == frame, f"{label}: the outline covers {len(painted)} pixels, the frame around {box} {len(frame)}")
    colours = set(painted.values())
    ws.check(colours == {(0, 0, 0, 255), (255, 255, 255, 255)}, f"{label}: outline colours {colours}")
    black = sum(1 for c in painted.values() if c[0] == 0)
    ws.check(0.5 < black / max(1, len(painted)) < 0.8, f"{label}: {black} of {len(painted)} outline pixels are black")


def check_target(browser, pixels, label):
    count, first = ws.differing_pixels(ws.canvas_pixels(browser, "target-picture"), pixels)
    ws.check(count == 0, f"{label}: the target differs from the desktop's in {count} pixels, the first at {first}")


def sounds(browser):
    return browser.js("return window.strativaProbe.sounds.map(s => s.file)")


def rect(browser, element_id):
    return browser.js(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]",
        element_id,
    )


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_menu(browser):
    caption = browser.js("return document.querySelector('#MONDAI .menu-title').textContent")
    ws.check(caption == "もんだい", f"the menu reads {caption!r}")
    order = browser.js("return [...document.querySelectorAll('#menubar > .menu')].map(m => m.id)")
    ws.check(order == ["game", "HELP", "KOUKA", "MONDAI"], f"the menus are {order}")
    items = browser.js("return [...document.querySelectorAll('#MONDAI .menu-items button')].map(b => [b.id, b.textContent])")
    ws.check(items == [list(item) for item in MENU.items()], f"the もんだい menu holds {items}")
    accept = browser.js("const i = document.getElementById('exercise-file'); return [i.type, i.accept]")
    ws.check(accept == ["file", ".strativa"], f"the file input is {accept}")


def check_nothing_to_save(browser):
    ws.click_menu(browser, "MONDAI", "HOZON")
    browser.wait_for("return document.getElementById('caution').open", 5, "the caution box")
    ws.check(panel(browser)["caution"] == NOTHING_TO_SAVE, f"HOZON before START: {panel(browser)['caution']!r}")
    close_caution(browser)


def solve_sheet_exercise(browser, args, sheet_file, sheet_reference, wrong_steps):
    """The worksheet program's exercise 堆積 隆起 しん食 沈降: a wrong order
    first (堆積 隆起 沈降 堆積), two steps back, then the right one."""
    browser.driver.set_window_size(1200, 800)
    ws.click_menu(browser, "KOUKA", "NARU")
    open_file(browser, sheet_file)
    wait_panel_or_caution(browser)
    now = panel(browser)
    ws.check(now["shown"] and now["active"], "the exercise file opened the もんだい window")
    ws.check(now["heading"] == "exercise-01", f"a file without a title is headed {now['heading']!r}")
    ws.check(now["count"] == count_line(4, 0), f"after opening: {now['count']!r}")
    ws.check(now["status"] == "" and now["answer"] is None and now["answerButton"], f"after opening: {now}")
    ws.check(now["lines"] == ["  1：堆積"], f"opening starts a lesson: {now['lines']}")
    ws.check(browser.js("return document.activeElement.id") == "Command1", "the focus is on Command1 as after START")
    check_target(browser, sheet_reference["pixels"], "the worksheet's exercise")
    check_outline(browser, None, "after opening")
    ws.check(browser.js("return document.getElementById('stage').classList.contains('beside')"), "a wide window shows it beside Form1")
    ws.check(not overlaps(rect(browser, "Form1"), rect(browser, "exerciseWindow")), "the もんだい window is over Form1")
    ws.check(rect(browser, "exerciseWindow")[0] >= rect(browser, "Form1")[2], "the もんだい window is right of Form1")
    shown = browser.js("const c = document.getElementById('target-picture'); const r = c.getBoundingClientRect(); return [c.width, c.height, r.width, r.height]")
    ws.check(shown == [357, 357, 357, 357], f"the target canvas is {shown}")

    for done, button in enumerate((1, 2, 3), 1):
        ws.press_and_wait(browser, button)
        now = panel(browser)
        ws.check(now["count"] == count_line(4, done) and now["status"] == "", f"after {done} events: {now['count']!r} {now['status']!r}")
    ws.press_and_wait(browser, 1)
    now = panel(browser)
    ws.check(now["count"] == count_line(4, 4), f"a wrong fourth event: {now['count']!r}")
    ws.check(now["status"] == DIFFERS, f"a wrong fourth event: {now['status']!r}")
    ws.check(now["statusColour"] == "rgb(192, 0, 0)", f"{DIFFERS} is shown in {now['statusColour']}")
    pupil = ws.canvas_pixels(browser)
    count, first = ws.differing_pixels(pupil, wrong_steps[4]["pixels"])
    ws.check(count == 0, f"the wrong attempt's picture differs from the desktop's in {count} pixels at {first}")
    box = differing_box(sheet_reference["pixels"], pupil)
    ws.check(box is not None, "the wrong attempt differs from the target")
    check_outline(browser, box, "a wrong attempt")
    check_target(browser, sheet_reference["pixels"], "the target under its outline")

    for back in range(2):
        ws.press_and_wait(browser, 9)
    now = panel(browser)
    ws.check(now["count"] == count_line(4, 2) and now["status"] == "", f"two steps back: {now['count']!r} {now['status']!r}")
    check_outline(browser, None, "two steps back")
    before = len(sounds(browser))
    ws.press_and_wait(browser, 4)
    browser.driver.find_element("id", "Command3").click()
    browser.wait_for("return document.getElementById('solved').open", 60, "せいかい！")
    now = panel(browser)
    ws.check(now["solvedTitle"] == "せいかい！", f"the box is titled {now['solvedTitle']!r}")
    ws.check(now["solved"] == SOLVED.format(2), f"the solved box reads {now['solved']!r}")
    ws.check(now["status"] == "せいかい！" and now["statusColour"] == "rgb(0, 96, 0)", f"solved: {now['status']!r} {now['statusColour']}")
    check_outline(browser, None, "solved")
    heard = sounds(browser)[before:]
    ws.check(heard[-1:] == ["chime01.wav"], f"solving with sound on asked for {heard[-3:]}")
    browser.driver.find_element("id", "solved-ok").click()
    ws.check(browser.js("return document.activeElement.id") == "Command3", "the focus came back to the pressed button")

    # Closing the window ends the exercise; the lesson goes on freely.
    compared = browser.js("return window.strativaProbe.comparisons.length")
    browser.driver.find_element("id", "exercise-close").click()
    ws.check(not panel(browser)["shown"] and not panel(browser)["active"], "closing the window ends the exercise")
    ws.check(not browser.js("return document.getElementById('stage').classList.contains('beside')"), "Form1 alone again")
    ws.press_and_wait(browser, 1)
    ws.check(browser.js("return window.strativaProbe.comparisons.length") == compared, "a step after closing is compared")
    ws.check(len(panel(browser)["lines"]) == 6, "the lesson went on after closing")
    ws.click_menu(browser, "KOUKA", "NARU")


def check_answer(browser, level3_file, level3):
    """「こたえを見る」 on a level-3 exercise with swappable pairs, only after
    its confirmation; the window below Form1 in a narrow, tall window."""
    browser.driver.set_window_size(760, 1200)
    open_file(browser, level3_file)
    wait_panel_or_caution(browser)
    now = panel(browser)
    ws.check(now["heading"] == "level3" and now["count"] == count_line(level3["events"], 0), f"the level-3 file: {now}")
    check_target(browser, level3["pixels"], "the level-3 file")
    # What a screen reader reads of the target, as the desktop's says it.
    told = browser.js("""const target = document.getElementById('target');
        return [target.getAttribute('aria-label'),
                document.getElementById(target.getAttribute('aria-describedby')).textContent];""")
    ws.check(told == ["もんだいの地層の断面", level3["description"]], f"the target is read as {told}")
    ws.check(not browser.js("return document.getElementById('stage').classList.contains('beside')"), "a narrow window shows it below Form1")
    form, window = rect(browser, "Form1"), rect(browser, "exerciseWindow")
    ws.check(window[1] >= form[3] and not overlaps(form, window), f"the もんだい window at {window}, Form1 at {form}")

    browser.driver.find_element("id", "showAnswer").click()
    asked = browser.js("return [document.getElementById('confirm').open, document.getElementById('confirm-text').textContent, document.activeElement.id]")
    ws.check(asked == [True, "こたえを見ますか？", "confirm-no"], f"こたえを見る asks first: {asked}")
    browser.driver.find_element("id", "confirm-no").click()
    now = panel(browser)
    ws.check(now["answer"] is None and now["answerButton"], "いいえ shows no answer")
    browser.driver.find_element("id", "showAnswer").click()
    browser.driver.find_element("id", "confirm-yes").click()
    now = panel(browser)
    ws.check(now["answer"] == level3["answer"], f"the answer reads {now['answer']!r}, the desktop's {level3['answer']!r}")
    ws.check("↕" in (now["answer"] or ""), "the swappable pairs are marked")
    ws.check(not now["answerButton"], "こたえを見る is greyed once the answer is shown")


BAD_FILES = [
    ("not-json.strativa", b"{\"format\": \"strativa-exercise\", \"version\": 1, \"events\": [\"\xe5\xa0\x86\xe7\xa9\x8d\""),
    ("plain-text.strativa", "たいせき りゅうき".encode()),
    ("other-format.strativa", b'{"format": "strativa-class", "version": 1, "events": []}'),
    ("newer.strativa", b'{"format": "strativa-exercise", "version": 3, "events": ["\xe5\xa0\x86\xe7\xa9\x8d"]}'),
    ("no-events.strativa", b'{"format": "strativa-exercise", "version": 1, "events": []}'),
    ("unknown-word.strativa", '{"format": "strativa-exercise", "version": 1, "events": ["堆積", "噴火"]}'.encode()),
    ("refused.strativa", '{"format": "strativa-exercise", "version": 1, "events": ["堆積", "しん食"]}'.encode()),
    ("too-large.strativa", b'{"format": "strativa-exercise", "version": 1, "events": ["' + b" " * (1 << 20) + b'"]}'),
]


def check_bad_files(browser, args, folder):
    """Each bad file gives the desktop reader's message in the caution box
    and changes nothing else."""
    for name, content in BAD_FILES:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(content)
        expected = ws.reference_exercise(args.reference, args.program, "--exercise", path)["message"]
        ws.check(expected != "", f"{name}: the desktop reads it")
        before = panel(browser)
        open_file(browser, path)
        browser.wait_for("return document.getElementById('caution').open", 10, f"the caution for {name}")
        shown = browser.js("return [document.getElementById('caution-title').textContent, document.getElementById('caution-text').textContent]")
        ws.check(shown == ["注意！", expected], f"{name}: the caution box reads {shown}, the desktop's {expected!r}")
        close_caution(browser)
        after = panel(browser)
        ws.check(after == before, f"{name}: the page changed: {before} -> {after}")


def check_url(browser, server, folder, sheet_reference):
    """index.html?exercise=URL: the same site only."""
    shutil.copy(os.path.join(folder, "exercise-01.strativa"), os.path.join(server.folder, "exercise-01.strativa"))
    for given in ("exercise-01.strativa", f"{server.url}exercise-01.strativa"):
        browser.open(f"{server.url}index.html?exercise={given}")
        wait_panel_or_caution(browser)
        now = panel(browser)
        ws.check(now["active"] and now["heading"] == "exercise-01", f"?exercise={given}: {now}")
        check_target(browser, sheet_reference["pixels"], f"?exercise={given}")
    for other in ("http://localhost:%d/exercise-01.strativa" % server.port, "https://school.example/exercise-01.strativa"):
        requests = len(server.requests)
        browser.open(f"{server.url}index.html?exercise={other}")
        wait_panel_or_caution(browser)
        now = panel(browser)
        ws.check(now["caution"] == OTHER_SITE.format(other) and not now["active"], f"?exercise={other}: {now['caution']!r}")
        asked = [path for path, _ in server.requests[requests:] if "exercise-01" in path]
        ws.check(asked == [], f"another site's file was asked for: {asked}")
    browser.open(f"{server.url}index.html?exercise=missing.strativa")
    wait_panel_or_caution(browser)
    shown = panel(browser)["caution"]
    ws.check(shown == "「missing.strativa」を読めませんでした。\n（サーバーにそのファイルがありません：404 File not found）", f"a missing file: {shown!r}")
    # A name that is no valid percent encoding is shown as written.
    browser.open(f"{server.url}index.html?exercise=%25E0%25A4%25A")
    wait_panel_or_caution(browser)
    shown = panel(browser)["caution"]
    ws.check(shown.startswith("「%E0%A4%A」を読めませんでした。"), f"a badly encoded name: {shown!r}")
    # A file of a gigabyte sent without its length is refused once the page
    # has read past the limit, not after holding all of it.
    server.streams["/endless.strativa"] = 1 << 30
    browser.open(f"{server.url}index.html?exercise=endless.strativa")
    wait_panel_or_caution(browser)
    shown = panel(browser)["caution"]
    ws.check(shown == "「endless.strativa」はもんだいのファイルにしては大きすぎます。", f"an endless file: {shown!r}")
    sent = server.sent.get("/endless.strativa", 0)
    ws.check(0 < sent < 64 << 20, f"the page read {sent} bytes of an endless file")


def check_practice(browser, args):
    """Each level's practice exercise is the desktop generator's for the seed
    the page drew."""
    times = {}
    for level in (1, 2, 3):
        made = browser.js("return window.strativaProbe.practices.length")
        ws.click_menu(browser, "MONDAI", f"RENSHU{level}")
        browser.wait_for(f"return window.strativaProbe.practices.length > {made}", 60, f"the level-{level} exercise")
        practice = browser.js("return window.strativaProbe.practices.at(-1)")
        ws.check(practice["opened"] and practice["level"] == level, f"level {level}: {practice}")
        ws.check(0 <= practice["seed"] < 2**53, f"level {level}: seed {practice['seed']}")
        ws.check(browser.js("return document.getElementById('making').hidden"), f"level {level}: still making")
        desktop = ws.reference_exercise(args.reference, args.program, "--practice", level, practice["seed"])
        now = panel(browser)
        names = {1: "やさしい", 2: "ふつう", 3: "むずかしい"}
        ws.check(now["heading"] == f"れんしゅうもんだい（{names[level]}）", f"level {level}: headed {now['heading']!r}")
        ws.check(now["count"] == count_line(desktop["events"], 0), f"level {level}: {now['count']!r}")
        ws.check(now["lines"] == ["  1：堆積"], f"level {level}: a new lesson {now['lines']}")
        check_target(browser, desktop["pixels"], f"level {level}, seed {practice['seed']}")
        browser.driver.find_element("id", "showAnswer").click()
        browser.driver.find_element("id", "confirm-yes").click()
        ws.check(panel(browser)["answer"] == desktop["answer"], f"level {level}: answer {panel(browser)['answer']!r}")
        times[level] = practice["ms"]
    print("practice exercises made in the page: " + ", ".join(f"level {k} {v:.0f} ms" for k, v in times.items()))
    browser.driver.find_element("id", "exercise-close").click()


def check_save(browser, downloads, saved):
    """The lesson saved through a download, byte for byte the desktop's file."""
    ws.click_menu(browser, "game", "START")
    for button in (1, 2, 4):
        ws.press_and_wait(browser, button)
    ws.click_menu(browser, "MONDAI", "HOZON")
    target = os.path.join(downloads, "もんだい.strativa")
    deadline = time.monotonic() + 20
    while not os.path.exists(target) and time.monotonic() < deadline:
        time.sleep(0.05)
    if ws.check(os.path.exists(target), f"no download in {os.listdir(downloads)}"):
        with open(target, "rb") as f:
            got = f.read()
        ws.check(got == saved, f"the download holds {got!r}, the desktop saves {saved!r}")
    ws.check(os.listdir(downloads) == ["もんだい.strativa"], f"downloads: {os.listdir(downloads)}")


def check_look_back(browser, lesson):
    """A double click or Enter on a line shows that step's picture; the
    lesson is not touched."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    before = (ws.canvas_pixels(browser), panel(browser)["lines"], browser.js("return document.getElementById('Label1').textContent"))
    item = browser.driver.find_elements("css selector", "#List1 li")[1]
    ActionChains(browser.driver).double_click(item).perform()
    browser.wait_for("return !document.getElementById('lookBackWindow').hidden", 5, "the look back")
    count, first = ws.differing_pixels(ws.canvas_pixels(browser, "lookBack-picture"), lesson[1]["pixels"])
    ws.check(count == 0, f"step 2 looked back at differs in {count} pixels at {first}")
    title = browser.js("return document.getElementById('lookBack-title').textContent")
    ws.check(title == "2：堆積", f"the look back is titled {title!r}")
    ws.check(not overlaps(rect(browser, "Form1"), rect(browser, "lookBackWindow")), "the look back is over Form1")
    browser.js("document.getElementById('List1').focus()")
    browser.driver.switch_to.active_element.send_keys(Keys.ARROW_UP)
    browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
    count, first = ws.differing_pixels(ws.canvas_pixels(browser, "lookBack-picture"), lesson[0]["pixels"])
    ws.check(count == 0, f"step 1 looked back at by Enter differs in {count} pixels at {first}")
    ws.check(browser.js("return document.getElementById('lookBack-title').textContent") == "1：堆積", "step 1's title")
    after = (ws.canvas_pixels(browser), panel(browser)["lines"], browser.js("return document.getElementById('Label1').textContent"))
    ws.check(after == before, "looking back changed the lesson")
    browser.js("document.querySelector('#lookBackWindow .close').click()")


def check_escape(browser, sheet_file):
    """Esc in the 「もんだい」 window asks first and then ends the exercise as
    × does; Esc in the look back closes it. The focus goes back to where it
    was before it came into the window."""
    from selenium.webdriver.common.keys import Keys

    def focused():
        return browser.js("return document.activeElement ? document.activeElement.id : null")

    def key(k):
        browser.driver.switch_to.active_element.send_keys(k)

    open_file(browser, sheet_file)
    wait_panel_or_caution(browser)
    ws.check(focused() == "Command1", f"after opening the focus is on {focused()}")
    browser.driver.find_element("id", "heading").click()
    ws.check(focused() == "exerciseWindow", f"a click in the window gave the focus to {focused()}")
    key(Keys.ESCAPE)
    asked = browser.js("return [document.getElementById('confirm').open, document.getElementById('confirm-text').textContent, document.activeElement.id]")
    ws.check(asked == [True, "もんだいをおわりますか？", "confirm-no"], f"Esc in the window asks first: {asked}")
    key(Keys.ENTER)  # いいえ, the default
    ws.check(panel(browser)["active"] and panel(browser)["shown"], "いいえ ended the exercise")
    ws.check(focused() == "exerciseWindow", f"after いいえ the focus is on {focused()}")
    key(Keys.ESCAPE)
    key(Keys.ESCAPE)  # Esc in the question is いいえ too
    ws.check(not browser.js("return document.getElementById('confirm').open") and panel(browser)["active"], "Esc in the question ended the exercise")
    key(Keys.ESCAPE)
    browser.driver.find_element("id", "confirm-yes").click()
    now = panel(browser)
    ws.check(not now["active"] and not now["shown"], f"はい after Esc leaves the exercise open: {now}")
    ws.check(focused() == "Command1", f"after the exercise ended the focus is on {focused()}")
    ws.check(not browser.js("return document.getElementById('stage').classList.contains('beside')"), "Form1 alone after Esc")

    browser.js("document.getElementById('List1').focus()")
    key(Keys.ENTER)
    ws.check(focused() == "lookBackWindow", f"the look back has the focus, not {focused()}")
    key(Keys.ESCAPE)
    ws.check(browser.js("return document.getElementById('lookBackWindow').hidden"), "Esc closes the look back")
    ws.check(focused() == "List1", f"after the look back the focus is on {focused()}")


# Width, height, device pixels per CSS pixel: the screens of the pupils'
# devices (a small laptop, a Chromebook, an iPad either way), and one too
# small for Form1 beside the 「もんだい」 window even at 1x.
VIEWPORTS = [(1024, 768, 1), (1366, 768, 1), (1180, 820, 2), (820, 1180, 2), (800, 600, 1)]

LAYOUT_JS = """
const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom]; };
const stage = document.getElementById('stage');
const targets = [...document.querySelectorAll('button, [role=menuitem], #List1 li')]
  .filter(e => e.getClientRects().length && !e.closest('[hidden]'))
  .map(e => { const r = e.getBoundingClientRect(); return [e.id || e.textContent, r.width, r.height]; });
return {
  width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
  zoom: Number(stage.style.zoom), beside: stage.classList.contains('beside'), smooth: stage.classList.contains('smooth'),
  Form1: box('Form1'), List1: box('List1'), exerciseWindow: box('exerciseWindow'), target: box('target'),
  surface: box('surface'), lookBackWindow: box('lookBackWindow'), lookBackPicture: box('lookBack-picture'),
  rendering: getComputedStyle(document.getElementById('surface')).imageRendering,
  scrolls: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
  targets,
};
"""


def menu_targets(browser):
    """Each menu's items, the menu open: their sizes in CSS pixels."""
    sizes = []
    for menu in ("game", "HELP", "KOUKA", "MONDAI"):
        browser.js(f"document.querySelector('#{menu} .menu-title').click()")
        sizes += browser.js(
            f"""return [...document.querySelectorAll('#{menu} .menu-items button')].map(b => {{
                 const r = b.getBoundingClientRect(); return [b.id, r.width, r.height]; }})"""
        )
        browser.js(f"document.querySelector('#{menu} .menu-title').click()")
    return sizes


def check_viewports(browser, sheet_file, screenshot=None):
    """The 「もんだい」 window and the look back on the pupils' screens: Form1
    at the largest pixel-sharp scale that fits with the window beside or
    below it, nothing over Form1 or its list, the look back inside the
    screen and never over the target, no scrolling, and every control at
    least 24 x 24 CSS pixels."""
    from selenium.webdriver.common.keys import Keys

    def inside(r, now):
        return r[0] >= -0.01 and r[1] >= -0.01 and r[2] <= now["width"] + 0.01 and r[3] <= now["height"] + 0.01

    def whole(value):
        return abs(value - round(value)) < 0.02

    open_file(browser, sheet_file)
    wait_panel_or_caution(browser)
    shots = []
    try:
        for width, height, ratio in VIEWPORTS:
            label = f"{width} x {height}" + (f" at {ratio}x" if ratio != 1 else "")
            browser.driver.execute_cdp_cmd(
                "Emulation.setDeviceMetricsOverride",
                {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False},
            )
            browser.wait_for(f"return innerWidth === {width} && innerHeight === {height}", 10, label)
            browser.js("document.querySelector('#lookBackWindow .close').click()")
            browser.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
            browser.js("document.getElementById('List1').focus()")
            browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
            browser.wait_for("return !document.getElementById('lookBackWindow').hidden", 5, f"{label}: the look back")
            now = browser.js(LAYOUT_JS)
            if screenshot and (width, height, ratio) != VIEWPORTS[-1]:
                shot = browser.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
                shots.append((label, width, height, shot))
            form, exercise, look = now["Form1"], now["exerciseWindow"], now["lookBackWindow"]
            zoom = now["zoom"]
            for name in ("Form1", "exerciseWindow", "lookBackWindow"):
                ws.check(inside(now[name], now), f"{label}: {name} at {now[name]} is not inside the screen")
            ws.check(now["scrolls"][0] <= width and now["scrolls"][1] <= height, f"{label}: the page scrolls {now['scrolls']}")
            ws.check(exercise[0] >= form[2] or exercise[1] >= form[3], f"{label}: the もんだい window at {exercise} is not beside or below Form1 {form}")
            ws.check(not overlaps(exercise, form) and not overlaps(exercise, now["List1"]), f"{label}: the もんだい window covers Form1 or List1")
            ws.check(not overlaps(look, now["target"]), f"{label}: the look back {look} covers the target {now['target']}")
            ws.check(not overlaps(look, form), f"{label}: the look back {look} covers Form1 {form}")
            # The largest scale: one sharp step more would not fit.
            stage_size = (max(form[2], exercise[2]) - form[0], max(form[3], exercise[3]) - form[1])
            bigger = zoom + 1 / ratio if zoom >= 1 else 1
            ws.check(stage_size[0] / zoom * bigger > width - 4 or stage_size[1] / zoom * bigger > height - 4,
                     f"{label}: scale {zoom} leaves room for {bigger}")
            shown = now["surface"]
            ws.check(abs((shown[2] - shown[0]) - 357 * zoom) < 0.02, f"{label}: the picture is {shown[2] - shown[0]} wide at scale {zoom}")
            if zoom >= 1:
                ws.check(whole(zoom * ratio) and whole(shown[0] * ratio) and whole(shown[1] * ratio),
                         f"{label}: picture pixels of {zoom * ratio} device pixels from {shown[0] * ratio}, {shown[1] * ratio}")
                ws.check(now["rendering"] in ("pixelated", "crisp-edges") and not now["smooth"], f"{label}: the picture is drawn {now['rendering']}")
                small = [t for t in now["targets"] + menu_targets(browser) if t[1] < 23.99 or t[2] < 23.99]
                ws.check(small == [], f"{label}: touch targets smaller than 24 x 24: {small}")
            else:
                ws.check(now["smooth"], f"{label}: below 1x the picture is not smoothed")
            picture = now["lookBackPicture"]
            print(f"{label}: scale {zoom:g}, the もんだい window {'beside' if now['beside'] else 'below'} Form1,"
                  f" the look back at {(picture[2] - picture[0] - 2) / zoom / 357:.2f} of its size")
    finally:
        browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    browser.js("document.querySelector('#lookBackWindow .close').click()")
    browser.driver.find_element("id", "exercise-close").click()
    if screenshot:
        save_side_by_side(browser, shots, screenshot)
    check_form_alone_scales(browser)


# Form1 alone (640 x 426): width, height, device pixels per CSS pixel, the
# scale expected.
ALONE = [(1366, 768, 1, 1), (1180, 820, 2, 1.5), (2560, 1440, 1, 3), (1280, 900, 1.25, 1.6), (600, 400, 1, None)]


# How many device pixels of the picture as the screen shows it have a colour
# the picture does not hold: none when each picture pixel is drawn as whole
# device pixels, many when the browser resamples it. The creatures are hidden
# for it.
BLENDED_JS = """
const surface = document.getElementById('surface');
const held = new Set();
const own = surface.getContext('2d').getImageData(0, 0, surface.width, surface.height).data;
for (let i = 0; i < own.length; i += 4) held.add((own[i] << 16) | (own[i + 1] << 8) | own[i + 2]);
const image = new Image();
image.src = 'data:image/png;base64,' + arguments[0];
return image.decode().then(() => {
  const canvas = document.createElement('canvas');
  canvas.width = image.width; canvas.height = image.height;
  const c = canvas.getContext('2d');
  c.drawImage(image, 0, 0);
  const shown = c.getImageData(0, 0, canvas.width, canvas.height).data;
  let blended = 0;
  for (let i = 0; i < shown.length; i += 4)
    if (!held.has((shown[i] << 16) | (shown[i + 1] << 8) | shown[i + 2])) ++blended;
  return blended;
});
"""


def blended_colours(browser):
    browser.js("for (const i of document.querySelectorAll('.creature')) i.style.visibility = 'hidden'")
    browser.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    r = browser.js("const r = document.getElementById('surface').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")
    # A pixel inside the edges, which may meet the border.
    clip = {"x": r[0] + 1, "y": r[1] + 1, "width": r[2] - 2, "height": r[3] - 2, "scale": 1}
    shot = browser.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": clip})["data"]
    browser.js("for (const i of document.querySelectorAll('.creature')) i.style.visibility = ''")
    return browser.js(BLENDED_JS, shot)


def check_form_alone_scales(browser):
    """Form1 alone takes the largest scale of whole device pixels that fits,
    halves on a screen of twice the density; below 1x any scale that fits."""
    try:
        for width, height, ratio, expected in ALONE:
            browser.driver.execute_cdp_cmd(
                "Emulation.setDeviceMetricsOverride",
                {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False},
            )
            browser.wait_for(f"return innerWidth === {width} && innerHeight === {height}", 10, f"{width} x {height}")
            # The resize is handled before the next frame.
            browser.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
            zoom, left, top, shown = browser.js(
                "const r = document.getElementById('surface').getBoundingClientRect();"
                " return [Number(document.getElementById('stage').style.zoom), r.left, r.top, r.width]"
            )
            if expected is None:
                expected = min((width - 4) / 640, (height - 4) / 426)
                ws.check(abs(zoom - expected) < 1e-3, f"{width} x {height}: Form1 alone at {zoom}, not {expected:.3f}")
            else:
                ws.check(zoom == expected, f"{width} x {height} at {ratio}x: Form1 alone at {zoom}, not {expected}")
                ws.check(abs(shown * ratio - round(shown * ratio)) < 0.02, f"{width} x {height} at {ratio}x: the picture is {shown} wide")
                # At a density of a fraction, layout lengths are 1/64 px and
                # the picture is put on device pixels when it is painted.
                if ratio == int(ratio):
                    ws.check(abs(left * ratio - round(left * ratio)) < 0.02 and abs(top * ratio - round(top * ratio)) < 0.02,
                             f"{width} x {height} at {ratio}x: the picture stands at {left}, {top}, between device pixels")
                blended = blended_colours(browser)
                ws.check(blended == 0, f"{width} x {height} at {ratio}x: {blended} device pixels of the picture are blended")
    finally:
        browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def save_side_by_side(browser, shots, path):
    """The screenshots in one picture, each at half its CSS size, labelled."""
    import base64

    data = browser.js(
        """const shots = arguments[0], scale = 0.5, gap = 16, label = 28;
        return Promise.all(shots.map(s => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i);
          i.onerror = fail; i.src = 'data:image/png;base64,' + s[3]; }))).then(images => {
          const canvas = document.createElement('canvas');
          canvas.width = shots.reduce((w, s) => w + s[1] * scale + gap, gap);
          canvas.height = Math.max(...shots.map(s => s[2] * scale)) + label + 2 * gap;
          const c = canvas.getContext('2d');
          c.fillStyle = '#fff'; c.fillRect(0, 0, canvas.width, canvas.height);
          c.imageSmoothingQuality = 'high';
          let x = gap;
          shots.forEach((s, k) => {
            c.drawImage(images[k], x, gap, s[1] * scale, s[2] * scale);
            c.strokeStyle = '#444'; c.strokeRect(x - 0.5, gap - 0.5, s[1] * scale + 1, s[2] * scale + 1);
            c.fillStyle = '#000'; c.font = '16px sans-serif';
            c.fillText(s[0], x, gap + s[2] * scale + 20);
            x += s[1] * scale + gap;
          });
          return canvas.toDataURL('image/png').split(',')[1];
        });""",
        shots,
    )
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    print(f"wrote {path}")


LINK_DAMAGED = "「もんだいのリンク」を読めませんでした。\n（リンクの文字がどこかでちがっています。もう一度読みとってください。）"


def reference_answer(tool, program_dir, path):
    """An answer file read back as the teacher's marking reads it: the
    reader's message, the sheet's number and the attempt, and the picture
    its events leave."""
    out = tempfile.mkdtemp(prefix="strativa-reference-")
    subprocess.run([tool, program_dir, out, "--answer", path], check=True)
    with open(os.path.join(out, "answer.json"), encoding="utf-8") as f:
        found = json.load(f)
    picture = os.path.join(out, "attempt.ppm")
    found["pixels"] = ws.read_ppm(picture) if os.path.exists(picture) else None
    shutil.rmtree(out)
    return found


def check_link(browser, server, args, folder):
    """index.html#e=…, the link a pupil page's QR code holds, as the
    worksheet program makes it for its class set: the sheet's target and
    number as the desktop reads the sheet's file; a changed character gets
    the unreadable-file caution, also when the fragment alone changes."""
    web_url = f"{server.url}index.html"
    out = os.path.join(folder, "linked")
    subprocess.run([args.sheet, "--class", "3", "--level", "2", "--seed", "5", "--web-url", web_url, "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "class.json"), encoding="utf-8") as f:
        ws.check(json.load(f).get("web") == web_url, "class.json records the web address")
    sheet = ws.reference_exercise(args.reference, args.program, "--link", web_url, os.path.join(out, "exercise-02.strativa"))
    link = sheet["link"]
    ws.check(link.startswith(web_url + "#e="), f"the sheet's link is {link!r}")
    browser.open(link)
    wait_panel_or_caution(browser)
    now = panel(browser)
    ws.check(now["active"] and now["caution"] is None, f"the link opened no exercise: {now}")
    ws.check(now["heading"] == sheet["linkTitle"] == "No. 2", f"the link's window is headed {now['heading']!r}")
    ws.check(now["count"] == count_line(sheet["events"], 0) and now["lines"] == ["  1：堆積"], f"after the link: {now}")
    check_target(browser, sheet["pixels"], "the link's exercise")
    fragment = link.split("#", 1)[1]
    changed = fragment[:5] + ("A" if fragment[5] != "A" else "B") + fragment[6:]
    browser.driver.find_element("id", "exercise-close").click()
    browser.js(f"location.hash = {json.dumps(changed)}")
    browser.wait_for("return document.getElementById('caution').open", 10, "the caution for a changed link")
    now = panel(browser)
    ws.check(now["caution"] == LINK_DAMAGED and not now["active"], f"a changed link: {now['caution']!r}")
    close_caution(browser)
    browser.open(web_url + "#" + fragment[:-4])
    wait_panel_or_caution(browser)
    now = panel(browser)
    ws.check(now["caution"] is not None and now["caution"].startswith("「もんだいのリンク」を読めませんでした。\n（リンクが途中で切れています。") and not now["active"],
             f"a link cut short: {now['caution']!r}")
    close_caution(browser)


def check_answer_save(browser, args, downloads, sheet_file, class_folder, answer_steps):
    """「こたえをほぞん…」 on the worksheet's sheet 1 (堆積 隆起 しん食 沈降):
    a wrong fourth event (断層), a step back, the answer shown, then the name box
    and a download of the library's name, read back as the teacher's
    marking reads it and marked by the teacher's program; やめる downloads
    nothing."""
    open_file(browser, sheet_file)
    wait_panel_or_caution(browser)
    for button in (1, 2, 4, 5, 9):
        ws.press_and_wait(browser, button)
    browser.driver.find_element("id", "showAnswer").click()
    browser.driver.find_element("id", "confirm-yes").click()
    before = set(os.listdir(downloads))
    browser.driver.find_element("id", "saveAnswer").click()
    asked = browser.js("return [document.getElementById('answerName').open, document.getElementById('answerName-title').textContent, document.activeElement.id, document.getElementById('pupilName').value]")
    ws.check(asked == [True, "こたえをほぞん", "pupilName", ""], f"こたえをほぞん asks for the name: {asked}")
    browser.driver.find_element("id", "answerName-cancel").click()
    time.sleep(0.5)
    ws.check(set(os.listdir(downloads)) == before, "やめる downloaded something")
    ws.check(browser.js("return document.activeElement.id") == "saveAnswer", "the focus came back to the button")
    browser.driver.find_element("id", "saveAnswer").click()
    browser.driver.find_element("id", "pupilName").send_keys(" たなか ")
    from selenium.webdriver.common.keys import Keys
    browser.driver.find_element("id", "pupilName").send_keys(Keys.ENTER)
    name = "No01-たなか.strativa"
    target = os.path.join(downloads, name)
    deadline = time.monotonic() + 20
    while not os.path.exists(target) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not ws.check(os.path.exists(target), f"no {name} in {os.listdir(downloads)}"):
        return None
    time.sleep(0.2)
    read = reference_answer(args.reference, args.program, target)
    ws.check(read["message"] == "", f"the download is no answer file: {read['message']!r}")
    expected = {"number": 1, "name": "たなか", "events": ["堆積", "隆起", "しん食"], "solved": False, "differs": 1, "stepsBack": 1, "answerShown": True}
    got = {key: read.get(key) for key in expected}
    ws.check(got == expected, f"the answer holds {got}, not {expected}")
    ws.check(0 <= read.get("seconds", -1) < 600, f"the answer took {read.get('seconds')} s")
    count, first = ws.differing_pixels(read["pixels"], answer_steps[-1]["pixels"])
    ws.check(count == 0, f"the answer's events leave another picture: {count} pixels at {first}")
    # The teacher's program marks it against the class set the sheet came from.
    results = os.path.join(os.path.dirname(downloads), "results")
    subprocess.run([args.sheet, "--mark", class_folder, target, "--out", results], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(results, "results.csv"), encoding="utf-8-sig") as f:
        rows = [line.split(",") for line in f.read().splitlines()]
    ws.check(len(rows) == 2 and rows[1][:7] == ["1", "たなか", "とちゅう", "堆積 隆起 しん食", "1", "1", "はい"],
             f"the answer is marked {rows[1:]}")
    browser.driver.find_element("id", "saveAnswer").click()
    offered = browser.js("return document.getElementById('pupilName').value")
    ws.check(offered == "たなか", f"the name typed is offered again: {offered!r}")
    browser.driver.find_element("id", "answerName-cancel").click()
    browser.driver.find_element("id", "exercise-close").click()
    return target


def check_answer_open(browser, answer_file, answer_steps):
    """An answer file opened through the file picker: the lesson as the
    pupil's events pressed from START leave it, whose answer it is, no
    chime and no box."""
    before = len(sounds(browser))
    open_file(browser, answer_file)
    wait_panel_or_caution(browser)
    now = panel(browser)
    ws.check(now["active"] and now["caution"] is None, f"the answer file: {now}")
    ws.check(now["heading"] == "exercise-01（たなか のこたえ）", f"the answer is headed {now['heading']!r}")
    ws.check(now["lines"] == answer_steps[-1]["lines"], f"the answer's lesson lists {now['lines']}")
    ws.check(now["count"] == count_line(4, 3) and now["status"] == "" and now["solved"] is None, f"the answer's window: {now}")
    count, first = ws.differing_pixels(ws.canvas_pixels(browser), answer_steps[-1]["pixels"])
    ws.check(count == 0, f"the replayed picture differs from the desktop's in {count} pixels at {first}")
    ws.check("chime01.wav" not in sounds(browser)[before + 1:], "opening an answer rang the chime")
    browser.driver.find_element("id", "exercise-close").click()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--sheet", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--viewports-screenshot", help="write the pupils' screens side by side into this PNG")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="strativa-exercise-test-")
    downloads = os.path.join(folder, "downloads")
    os.mkdir(downloads)
    # The worksheet program's class set of one sheet.
    subprocess.run([args.sheet, "--class", "1", "--level", "1", "--seed", "3", "--out", os.path.join(folder, "class")],
                   check=True, stdout=subprocess.DEVNULL)
    sheet_file = os.path.join(folder, "exercise-01.strativa")
    shutil.copy(os.path.join(folder, "class", "exercise-01.strativa"), sheet_file)
    sheet_reference = ws.reference_exercise(args.reference, args.program, "--exercise", sheet_file)
    with open(sheet_file, encoding="utf-8") as f:
        ws.check(json.load(f)["events"] == ["堆積", "隆起", "しん食", "沈降"], "the worksheet's exercise is not the one played here")
    wrong_steps = ws.reference(args.reference, args.program, ["start", "deposition", "uplift", "subsidence", "deposition"])
    # A level-3 exercise with swappable pairs, as the desktop writes it.
    level3 = ws.reference_exercise(args.reference, args.program, "--practice", 3, 1)
    level3_file = os.path.join(folder, "level3.strativa")
    with open(level3_file, "w", encoding="utf-8") as f:
        f.write(level3["file"])
    saved = []
    lesson = ws.reference(args.reference, args.program, ["start", "deposition", "uplift", "erosion"], saved)

    # The edition served from a copy of its own, which also holds an exercise.
    site = os.path.join(folder, "site")
    shutil.copytree(args.web, site)
    server = ws.Server(site).start()
    browser = ws.Browser()
    try:
        browser.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        browser.open(server.url)
        check_menu(browser)
        check_nothing_to_save(browser)
        solve_sheet_exercise(browser, args, sheet_file, sheet_reference, wrong_steps)
        check_answer(browser, level3_file, level3)
        check_bad_files(browser, args, folder)
        check_practice(browser, args)
        check_save(browser, downloads, saved[0])
        check_look_back(browser, lesson)
        answer_file = check_answer_save(browser, args, downloads, sheet_file, os.path.join(folder, "class"), lesson)
        if answer_file:
            check_answer_open(browser, answer_file, lesson)
        check_escape(browser, sheet_file)
        check_viewports(browser, sheet_file, args.viewports_screenshot)
        severe = browser.engine_errors()
        ws.check(severe == [], f"the console reported {severe}")
        check_url(browser, server, folder, sheet_reference)
        check_link(browser, server, args, folder)
        stored = browser.js("return [localStorage.length, sessionStorage.length, document.cookie]")
        ws.check(stored == [0, 0, ""], f"the page stored {stored}")
    finally:
        browser.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return ws.outcome("the exercises behave as the desktop's")


if __name__ == "__main__":
    sys.exit(main())
