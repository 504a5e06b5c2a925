#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web edition in one browser engine (Chromium, Firefox or WebKit): a lesson through the real buttons
and menus, compared after every step with the desktop's picture, list and
explanation of the same lesson made by the same core; the refusal box, the
clock (tick counts, a hidden page, a slow frame), sound requests, the boxes,
F1 and the help pages, EXIT, and a second visit with no network at all.

usage: web_page_test.py --web BUILD/web --reference TOOL --program BUILD/program
                        [--engine chromium|firefox|webkit] [--node FOLDER]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

import web_support as ws

# The lesson: (word for the reference, button, how it is pressed).
LESSON = [
    ("deposition", 1, "click"),
    ("uplift", 2, "click"),
    ("uplift", 2, "click"),  # refused: the section is on land already
    ("erosion", 4, "click"),
    ("back", 9, "click"),
    ("subsidence", 3, "hidden"),  # the page is hidden for a second meanwhile
    ("deposition", 1, "stall"),  # one frame takes 300 ms
    ("fault", 5, "click"),
    ("fold", 6, "click"),
    ("ash", 7, "click"),
    ("lava", 8, "click"),
    ("back", 9, "enter"),  # Enter on the focused button
]

CAPTIONS = ["堆積", "隆起", "沈降", "しん食", "断層", "しゅう曲", "火山活動（火山灰）", "火山活動（溶岩）", "１つ前にもどる"]
MENUS = {
    "game": ("お勉強", {"START": "ＳＴＡＲＴ", "EXIT": "ＥＸＩＴ"}),
    "HELP": ("説明", {"YOUGO": "用語解説", "SOUSA": "操作解説", "VER": "バージョン情報"}),
    "KOUKA": ("効果音", {"NARU": "効果音を鳴らす"}),
}
GEOMETRY = {
    "client": (0, 0, 638, 399),
    "Picture1": (0, 0, 359, 359),
    "surface": (1, 1, 357, 357),
    "Label2": (496, 0, 137, 20),
    "List1": (496, 24, 137, 326),
    "Label1": (8, 368, 625, 21),
    **{f"Command{i}": (368, 40 * (i - 1), 121, 33) for i in range(1, 10)},
}

GEOMETRY_JS = """
const client = document.getElementById('client').getBoundingClientRect();
const zoom = Number(document.getElementById('stage').style.zoom) || 1;
const out = {};
for (const id of arguments[0]) {
  const r = document.getElementById(id).getBoundingClientRect();
  out[id] = [r.left - client.left, r.top - client.top, r.width, r.height].map(v => Math.round(v / zoom * 100) / 100);
}
return [zoom, out];
"""

STATE_JS = """
const probe = window.strativaProbe;
const buttons = [...Array(9).keys()].map(i => document.getElementById('Command' + (i + 1)));
return {
  enabled: buttons.map(b => !b.disabled),
  animating: probe.call('animating') === 1,
  lines: [...document.querySelectorAll('#List1 li')].map(li => li.textContent),
  explanation: document.getElementById('Label1').textContent,
  caution: document.getElementById('caution').open,
  focused: document.activeElement ? document.activeElement.id : null,
  animations: probe.animations.length,
  sounds: probe.sounds.length,
};
"""


def state(browser):
    return browser.js(STATE_JS)


def compare_step(browser, step, label):
    got = ws.canvas_pixels(browser)
    count, first = ws.differing_pixels(got, step["pixels"])
    ws.check(count == 0, f"{label}: {count} pixels differ from the desktop's picture, the first at {first}")
    now = state(browser)
    ws.check(now["lines"] == step["lines"], f"{label}: list {now['lines']} != {step['lines']}")
    ws.check(now["explanation"] == step["explanation"], f"{label}: explanation {now['explanation']!r}")


def check_layout(browser):
    zoom, boxes = browser.js(GEOMETRY_JS, list(GEOMETRY))
    for name, expected in GEOMETRY.items():
        ws.check(tuple(boxes[name]) == expected, f"{name} at {boxes[name]}, not {expected}")
    for i, caption in enumerate(CAPTIONS, 1):
        text = browser.js(f"return document.getElementById('Command{i}').textContent")
        ws.check(text == caption, f"Command{i} reads {text!r}")
    for menu, (caption, items) in MENUS.items():
        text = browser.js(f"return document.querySelector('#{menu} .menu-title').textContent")
        ws.check(text == caption, f"menu {menu} reads {text!r}")
        for item, item_caption in items.items():
            text = browser.js(f"return document.getElementById('{item}').textContent")
            ws.check(text == item_caption, f"{item} reads {text!r}")
    ws.check(browser.js("return document.getElementById('Label2').textContent") == "過去のできごと", "Label2")
    ws.check(browser.js("return document.title") == "Strativa", "the page's title")
    rendering = browser.js("return getComputedStyle(document.getElementById('surface')).imageRendering")
    ws.check(rendering in ("pixelated", "crisp-edges"), f"the canvas is drawn {rendering}")
    return zoom


def check_whole_number_scale(browser):
    browser.set_viewport(1500, 1100)
    browser.wait_for("return Number(document.getElementById('stage').style.zoom) === 2", 30, "a scale of 2")
    # Seen as the pupil sees it: the engines disagree on the rectangles of
    # what lies inside a zoomed element (WebKit's are not zoomed), so the
    # plain blue picture before START is counted on a screenshot.
    import tempfile

    # The zoom is set before the engine has painted it: a loaded machine
    # may show the earlier layout in the first screenshots.
    deadline = time.monotonic() + 30
    while True:
        with tempfile.NamedTemporaryFile(suffix=".png") as shot:
            browser.screenshot(shot.name)
            width, height, pixels = ws.read_png(shot.name)
        blue = sum(1 for i in range(0, len(pixels), 3) if pixels[i : i + 3] == b"\x00\x00\xff")
        if blue == 714 * 714 or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    ws.check(blue == 714 * 714, f"at scale 2 the picture covers {blue} screen pixels, not 714 x 714")
    browser.set_viewport(900, 700)
    browser.wait_for("return Number(document.getElementById('stage').style.zoom) === 1", 30, "a scale of 1")


def creature(browser):
    return browser.js(
        """return [1, 2].map(f => { const i = document.getElementById('Image' + f);
           return [decodeURIComponent(i.getAttribute('src') || ''), !i.hidden, i.style.left, i.alt]; })"""
    )


def press(browser, button, how):
    if how == "enter" and browser.keys_activate_buttons:
        from selenium.webdriver.common.keys import Keys

        browser.js(f"document.getElementById('Command{button}').focus()")
        browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
    else:
        browser.driver.find_element("id", f"Command{button}").click()


def run_lesson(browser, steps):
    sounds_before = state(browser)["sounds"]
    ws.click_menu(browser, "game", "START")
    after = state(browser)
    ws.check(all(after["enabled"]), "the buttons are enabled after START")
    ws.check(after["focused"] == "Command1", f"the focus is on {after['focused']} after START")
    compare_step(browser, steps[0], "START")
    files = [frame[0] for frame in creature(browser)]
    ws.check(files == ["サカナ１.ICO", "サカナ２.ICO"], f"the creature under the sea is {files}")
    sounds = browser.js("return window.strativaProbe.sounds.map(s => s.file)")[sounds_before:]
    ws.check(sounds == ["chime01.wav"], f"START asked for {sounds}")

    animations = []
    for index, (word, button, how) in enumerate(LESSON, 1):
        step = steps[index]
        assert step["word"] == word
        before = state(browser)
        press(browser, button, how)
        label = f"step {index} ({word})"
        if step["caution"]:
            browser.wait_for("return document.getElementById('caution').open", 5, "the caution box")
            shown = browser.js(
                "return [document.getElementById('caution-title').textContent,"
                " document.getElementById('caution-text').textContent]"
            )
            ws.check(shown == ["注意！", step["caution"].replace("\r", "\n")], f"{label}: caution box {shown}")
            held = state(browser)
            ws.check(not any(held["enabled"]), f"{label}: the buttons are greyed while the box is open")
            ws.check(held["focused"] == "caution-ok", f"{label}: the focus is on {held['focused']} in the box")
            sounds = browser.js("return window.strativaProbe.sounds.map(s => s.file)")[before["sounds"]:]
            ws.check(sounds == [], f"{label}: a refused event asked for {sounds}")
            browser.driver.find_element("id", "caution-ok").click()
            ws.wait_idle(browser)
            ws.check(state(browser)["focused"] == f"Command{button}", f"{label}: the focus came back")
        elif step["ticks"]:
            ws.check(not any(state(browser)["enabled"]), f"{label}: the buttons are greyed while it runs")
            if how == "hidden":
                # No tick runs while hidden: the picture stands still, and the
                # animation's due times (checked in check_timing) move on by
                # the time away.
                time.sleep(0.5)
                drawn = browser.js(
                    """Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
                       document.dispatchEvent(new Event('visibilitychange'));
                       return document.getElementById('surface').toDataURL();"""
                )
                time.sleep(1.0)
                still = browser.js(
                    """const drawn = document.getElementById('surface').toDataURL(); delete document.hidden;
                       document.dispatchEvent(new Event('visibilitychange')); return drawn;"""
                )
                ws.check(still == drawn, f"{label}: the picture changed while the page was hidden")
            elif how == "stall":
                time.sleep(0.4)
                browser.js("const until = performance.now() + 300; while (performance.now() < until);")
            ws.wait_idle(browser)
            animations.append((index, word, how, step["ticks"], step["interval"]))
        else:
            ws.wait_idle(browser)
        compare_step(browser, step, label)
        if word == "uplift" and not step["caution"]:
            files = [frame[0] for frame in creature(browser)]
            ws.check(files == ["カラス１.ICO", "カラス２.ICO"], f"the creature over land is {files}")
        if word == "back":
            sounds = browser.js("return window.strativaProbe.sounds.map(s => s.file)")[before["sounds"]:]
            ws.check(sounds == ["boyon.wav"], f"{label}: the step back asked for {sounds}")
        if index == 1:
            sounds = browser.js("return window.strativaProbe.sounds.map(s => s.file)")[before["sounds"]:]
            ws.check(sounds == ["back.wav"] * 45, f"the flat deposition asked for {len(sounds)} sounds")
    return animations


def check_timing(browser, animations):
    measured = browser.js("return window.strativaProbe.animations")
    print("animation durations in the page (wall / ticks x interval):")
    by_timer = [a for a in measured]
    ws.check(len(by_timer) == len(animations), f"{len(by_timer)} animations measured, {len(animations)} run")
    ratios = []
    late = 0
    for (index, word, how, ticks, interval), a in zip(animations, by_timer):
        nominal = ticks * interval
        # The desktop's ticks, each one interval after the last, end the
        # animation at its start + ticks x interval of clock time: in the
        # first call that handed that time, not before and not after.
        last_due = a["startedAt"] + nominal
        ws.check(
            a["before"] < last_due + 0.01 and a["endAt"] > last_due - 0.01,
            f"step {index} ({word}): it ended when the clock went from {a['before'] - a['startedAt']:.2f}"
            f" to {a['endAt'] - a['startedAt']:.2f} ms, not at {nominal} ({ticks} ticks x {interval} ms)",
        )
        late = max(late, a["endAt"] - last_due)
        ratio = a["wallMs"] / nominal
        ratios.append(ratio)
        print(
            f"  step {index:2} {word:11} {how:6} {ticks:4} ticks x {interval} ms = {nominal:5} ms;"
            f" took {a['wallMs']:7.1f} ms, ratio {ratio:.3f}, {a['wallMs'] - nominal:+6.1f} ms"
        )
    print(f"  the latest tick ran {late:.1f} ms after it fell due")
    return ratios


def check_boxes_and_help(browser):
    from selenium.webdriver.common.keys import Keys

    def visible(box_id):
        return browser.js(f"return !document.getElementById('{box_id}').hidden")

    ws.click_menu(browser, "HELP", "VER")
    ws.check(visible("Form2"), "VER shows the version box")
    ws.check(browser.js("return document.getElementById('Form2-Label3').textContent") == "Ver.1.06", "the version")
    ws.click_menu(browser, "HELP", "VER")
    ws.check(browser.js("return document.querySelectorAll('#Form2').length") == 1, "one version box")
    if browser.keys_activate_buttons:
        browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
    else:
        browser.driver.switch_to.active_element.click()
    ws.check(not visible("Form2"), "Enter on ＯＫ hides the version box")

    ws.click_menu(browser, "HELP", "YOUGO")
    ws.check(visible("Form3"), "YOUGO shows the help prompt")
    ws.check(browser.js("return document.getElementById('Form3-caption').textContent") == "用語解説", "prompt caption")
    browser.driver.switch_to.active_element.send_keys("a")
    ws.check(visible("Form3"), "a key other than F1 leaves the prompt")
    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    ws.check(not visible("Form3"), "F1 in the prompt hides it")
    browser.wait_for("return document.getElementById('help-title').textContent.includes('用語解説')", 10, "the terms help page")
    ws.check(visible("helpViewer"), "F1 opens the help")
    page = browser.js("return document.getElementById('help-page').contentWindow.location.pathname")
    ws.check(page.endswith("/Strativa.html"), f"the terms help is {page}")
    pictures = browser.js(
        """return [...document.getElementById('help-page').contentDocument.images]
             .filter(i => !(i.complete && i.naturalWidth > 0)).map(i => i.src)"""
    )
    ws.check(pictures == [], f"help pictures not shown: {pictures}")

    browser.driver.find_element("css selector", "#helpViewer .close").click()
    ws.click_menu(browser, "HELP", "SOUSA")
    browser.driver.find_element("id", "Label1").click()  # the main window is active again
    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    browser.wait_for(
        "return document.getElementById('help-page').contentWindow.location.pathname.endsWith('/Stratops.html')",
        10,
        "the operation help",
    )
    ws.check(visible("Form3"), "F1 in the main window leaves the prompt open")
    ws.check(browser.js("return document.getElementById('Form3-caption').textContent") == "操作解説", "prompt caption")
    browser.driver.switch_to.frame(browser.driver.find_element("id", "help-page"))
    browser.driver.find_element("css selector", "a[href^='Strativa.html']").click()
    browser.driver.switch_to.default_content()
    browser.wait_for(
        "return document.getElementById('help-page').contentWindow.location.pathname.endsWith('/Strativa.html')",
        10,
        "the link to the terms help",
    )
    browser.driver.find_element("id", "help-back").click()
    browser.wait_for(
        "return document.getElementById('help-page').contentWindow.location.pathname.endsWith('/Stratops.html')",
        10,
        "back to the operation help",
    )
    ws.check(not browser.js("return document.getElementById('help-forward').disabled"), "forward after back")
    browser.js("document.querySelector('#helpViewer .close').click(); document.querySelector('#Form3 .close').click()")


def help_page(browser):
    return browser.js(
        "const v = document.getElementById('helpViewer'); if (v.hidden) return null;"
        " return document.getElementById('help-page').contentWindow.location.pathname.split('/').pop()"
    )


def focused(browser):
    return browser.js("return document.activeElement ? document.activeElement.id : null")


def tap(browser, element_id):
    """A tap of a finger on the middle of an element, through Chromium's
    input pipeline with touch emulated."""
    x, y = browser.js(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]",
        element_id,
    )
    point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
    browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def check_prompt_opens_help(browser):
    """A click or a tap on the help prompt opens the help chosen, as F1 in it
    does: the prompt goes, its text stays the desktop's."""
    ws.click_menu(browser, "HELP", "YOUGO")
    ws.check(browser.js("return document.getElementById('Form3-Label1').textContent") == "［ｆ・１］を押して下さい。", "the prompt's text")
    browser.driver.find_element("id", "Form3-Label1").click()
    browser.wait_for("return document.getElementById('help-title').textContent.includes('用語解説')", 10, "the help by a click")
    ws.check(help_page(browser) == "Strativa.html", f"a click on the prompt opened {help_page(browser)}")
    ws.check(browser.js("return document.getElementById('Form3').hidden"), "a click on the prompt hides it")
    browser.js("document.querySelector('#helpViewer .close').click()")
    if not hasattr(browser.driver, "execute_cdp_cmd"):
        print("the tap on the prompt is checked in Chromium, whose touch emulation it needs")
        return

    # A tap with touch emulated: the pointer the page sees is a finger.
    browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    try:
        browser.js(
            "window.__pointers = []; window.__clicks = 0;"
            " document.addEventListener('pointerdown', e => window.__pointers.push(e.pointerType), true);"
            " document.addEventListener('click', () => ++window.__clicks, true)"
        )
        ws.click_menu(browser, "HELP", "SOUSA")
        browser.js("window.__pointers = []; window.__clicks = 0")
        tap(browser, "Form3-caption")  # the caption moves the box and opens nothing
        browser.wait_for("return window.__clicks === 1", 5, "the click of the tap on the caption")
        ws.check(not browser.js("return document.getElementById('Form3').hidden") and help_page(browser) is None,
                 "a tap on the prompt's caption opened the help")
        tap(browser, "Form3-Label1")
        browser.wait_for("return !document.getElementById('helpViewer').hidden", 10, "the help by a tap")
        browser.wait_for("return document.getElementById('help-title').textContent.includes('操作解説')", 10, "the operation help")
        ws.check(help_page(browser) == "Stratops.html", f"a tap on the prompt opened {help_page(browser)}")
        ws.check(browser.js("return document.getElementById('Form3').hidden"), "a tap on the prompt hides it")
        pointers = browser.js("return window.__pointers")
        ws.check(pointers and set(pointers) == {"touch"}, f"the taps came as {pointers}")
    finally:
        browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    browser.js("document.querySelector('#helpViewer .close').click()")
    check_cancelled_drag(browser)


def check_cancelled_drag(browser):
    """A finger dragging a box by its caption and then cancelled (taken by
    the browser for a gesture) ends the drag: the mouse passing over the
    caption later leaves the box where it is."""
    ws.click_menu(browser, "HELP", "VER")
    x, y = browser.js("const r = document.querySelector('#Form2 .caption span').getBoundingClientRect();"
                      " return [r.left + 4, r.top + r.height / 2]")
    place = "const b = document.getElementById('Form2'); return [b.offsetLeft, b.offsetTop]"
    before = browser.js(place)

    def touch(kind, dx):
        points = [] if kind == "touchCancel" else [{"x": x + dx, "y": y, "radiusX": 1, "radiusY": 1, "force": 1, "id": 0}]
        browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    try:
        touch("touchStart", 0)
        touch("touchMove", 30)
        touch("touchCancel", 30)
    finally:
        browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    dragged = browser.js(place)
    ws.check(dragged[0] == before[0] + 30, f"the finger moved the version box from {before} to {dragged}")
    for dx in (60, 90):
        browser.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x + dx, "y": y})
    after = browser.js(place)
    ws.check(after == dragged, f"after a cancelled drag the mouse moved the version box from {dragged} to {after}")
    browser.js("document.getElementById('Form2-Command1').click()")


def check_arrow_keys(browser):
    """The arrow keys on a button pass the focus along Form1's order, as a
    desktop button does: the nine buttons, then List1, round again."""
    from selenium.webdriver.common.keys import Keys

    def press(key):
        browser.driver.switch_to.active_element.send_keys(key)
        return focused(browser)

    browser.js("document.getElementById('Command1').focus()")
    walked = [press(Keys.ARROW_DOWN) for _ in range(9)]
    ws.check(walked == [f"Command{i}" for i in range(2, 10)] + ["List1"], f"down from Command1: {walked}")
    browser.js("document.getElementById('Command1').focus()")
    ws.check(press(Keys.ARROW_UP) == "List1", "up from Command1 goes round to List1")
    browser.js("document.getElementById('Command4').focus()")
    walked = [press(key) for key in (Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.ARROW_LEFT)]
    ws.check(walked == ["Command5", "Command4", "Command3"], f"right, left, left from Command4: {walked}")
    # A greyed button is passed by.
    browser.js("document.getElementById('Command4').disabled = true; document.getElementById('Command3').focus()")
    ws.check(press(Keys.ARROW_DOWN) == "Command5", "down from Command3 past a greyed Command4")
    browser.js("document.getElementById('Command4').disabled = false")


def check_escape(browser):
    """Esc closes the help prompt, the help viewer and the version box; the
    focus goes back to where it was before each opened."""
    from selenium.webdriver.common.keys import Keys

    def escape_in_help_page():
        browser.driver.switch_to.frame(browser.driver.find_element("id", "help-page"))
        browser.driver.find_element("tag name", "body").send_keys(Keys.ESCAPE)
        browser.driver.switch_to.default_content()

    browser.js("document.getElementById('Command3').focus()")
    ws.click_menu(browser, "HELP", "YOUGO")
    ws.check(focused(browser) == "Form3", f"the prompt has the focus, not {focused(browser)}")
    browser.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    ws.check(browser.js("return document.getElementById('Form3').hidden"), "Esc closes the prompt")
    ws.check(help_page(browser) is None, "Esc in the prompt opened the help")
    ws.check(focused(browser) == "Command3", f"after the prompt the focus is on {focused(browser)}")

    # The prompt, then F1 in it: the viewer has the focus; Esc in its page
    # closes it, and the focus goes back past the prompt, gone meanwhile.
    ws.click_menu(browser, "HELP", "SOUSA")
    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    browser.wait_for("return document.getElementById('help-title').textContent.includes('操作解説')", 10, "the help")
    ws.check(focused(browser) == "help-page", f"the help viewer has the focus, not {focused(browser)}")
    escape_in_help_page()
    ws.check(help_page(browser) is None, "Esc in the help page closes the viewer")
    ws.check(focused(browser) == "Command3", f"after the help the focus is on {focused(browser)}")

    # F1 in Form1, the viewer's own buttons, Esc.
    browser.js("document.getElementById('Command6').focus()")
    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    browser.wait_for("return !document.getElementById('helpViewer').hidden", 10, "the help by F1")
    browser.js("document.getElementById('help-contents').focus()")
    browser.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    ws.check(help_page(browser) is None, "Esc on もくじ closes the viewer")
    ws.check(focused(browser) == "Command6", f"after the help by F1 the focus is on {focused(browser)}")

    ws.click_menu(browser, "HELP", "VER")
    browser.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    ws.check(browser.js("return document.getElementById('Form2').hidden"), "Esc closes the version box")
    ws.check(focused(browser) == "Command6", f"after the version box the focus is on {focused(browser)}")
    # A box closed by × gives the focus back too.
    ws.click_menu(browser, "HELP", "YOUGO")
    browser.driver.find_element("css selector", "#Form3 .close").click()
    ws.check(focused(browser) == "Command6", f"after × the focus is on {focused(browser)}")


def png_size(data):
    """Width and height from a PNG file's header."""
    import struct

    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def check_manifest(browser, web_dir):
    """The web app manifest: linked, served, parsed by Chromium without
    complaint, the program's icons in the sizes it names, and every file of
    it kept by the service worker."""
    import json
    import os

    href = browser.js("const l = document.querySelector('link[rel=manifest]'); return l ? l.href : null")
    if not ws.check(href and href.endswith("/strativa.webmanifest"), f"the page links the manifest {href}"):
        return
    status, kind, text = browser.js(
        "return fetch(arguments[0], {cache: 'no-store'}).then(async r => [r.status, r.headers.get('Content-Type'), await r.text()])",
        href,
    )
    ws.check(status == 200 and kind == "application/manifest+json", f"the manifest is served {status} {kind}")
    manifest = json.loads(text)
    ws.check(manifest.get("name", "").startswith("Strativa"), f"the manifest's name {manifest.get('name')!r}")
    short = manifest.get("short_name", "")
    ws.check(short and any(ord(c) > 0x3000 for c in short), f"the short name {short!r} is not Japanese")
    ws.check(manifest.get("lang") == "ja" and manifest.get("display") == "standalone", f"lang, display: {manifest}")
    start = manifest.get("start_url", "")
    ws.check(start and "://" not in start and not start.startswith("/"), f"start_url {start!r} is not relative")
    sizes = {}
    for icon in manifest.get("icons", []):
        path = os.path.join(web_dir, icon["src"])
        with open(path, "rb") as f:
            sizes[icon["sizes"]] = png_size(f.read())
        shown = browser.js(
            "return fetch(arguments[0]).then(r => r.blob()).then(createImageBitmap).then(b => [b.width, b.height])",
            icon["src"],
        )
        ws.check(f"{shown[0]}x{shown[1]}" == icon["sizes"] and icon.get("type") == "image/png",
                 f"{icon['src']} is {shown}, the manifest says {icon['sizes']}")
    ws.check(sizes == {"192x192": (192, 192), "512x512": (512, 512)}, f"the icons' files are {sizes}")
    # Chromium's own reading of it; the other engines install no web apps.
    if hasattr(browser.driver, "execute_cdp_cmd"):
        read = browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
        ws.check(read.get("url") == href and read.get("errors") == [], f"Chromium read the manifest with {read.get('errors')}")
        installable = browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors", [])
        about_manifest = [e for e in installable if "manifest" in e.get("errorId", "")]
        ws.check(about_manifest == [], f"installability errors of the manifest: {installable}")
        print(f"installability as Chromium sees it: {[e.get('errorId') for e in installable] or 'installable'}")
    browser.wait_for("return navigator.serviceWorker.controller !== null", 20, "the service worker")
    kept = browser.js(
        """return caches.keys().then(names => caches.open(names.find(n => n.startsWith('strativa-'))))
             .then(cache => Promise.all(arguments[0].map(name => cache.match(name).then(r => Boolean(r)))))""",
        ["strativa.webmanifest"] + [icon["src"] for icon in manifest.get("icons", [])],
    )
    ws.check(kept and all(kept), f"the service worker keeps the manifest and its icons: {kept}")


def check_exit(browser):
    before = state(browser)["sounds"]
    ws.click_menu(browser, "game", "EXIT")
    browser.wait_for("return !document.getElementById('ended').hidden", 10, "the end screen")
    sounds = browser.js("return window.strativaProbe.sounds")[before:]
    ws.check([(s["file"], s["wait"]) for s in sounds] == [("owari.wav", True)], f"EXIT asked for {sounds}")
    played = [s for s in sounds if s["played"]]
    if played:
        waited = browser.js("return performance.now()") - played[0]["playedAt"]
        print(f"EXIT: the closing sound played, the end screen after at most {waited:.0f} ms")


def check_offline(browser, server, steps):
    browser.wait_for("return navigator.serviceWorker.controller !== null", 20, "the service worker")
    browser.network_failures()
    server.stop()
    browser.driver.refresh()
    browser.wait_for("return document.documentElement.dataset.ready === '1'", 30, "the page without a network")
    ws.click_menu(browser, "game", "START")
    compare_step(browser, steps[0], "START without a network")
    ws.press_and_wait(browser, 1)
    compare_step(browser, steps[1], "a deposition without a network")
    ws.click_menu(browser, "HELP", "YOUGO")
    from selenium.webdriver.common.keys import Keys

    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    browser.wait_for("return document.getElementById('help-title').textContent.includes('用語解説')", 10, "the help offline")
    browser.js("return new Promise(r => setTimeout(r, 300))")
    failed = browser.network_failures()
    ws.check(failed in ([], None), f"requests failed without a network: {failed}")
    stored = browser.js(
        "return [localStorage.length, sessionStorage.length, document.cookie]"
    )
    ws.check(stored == [0, 0, ""], f"the page stored {stored}")


def check_two_editions(web_dir):
    """Two editions in folders of one site: the second one's service worker
    leaves the first one's files alone, so both open without a network."""
    site = tempfile.mkdtemp(prefix="strativa-site-")
    for edition in ("a", "b"):
        shutil.copytree(web_dir, os.path.join(site, edition))
    server = ws.Server(site).start()
    browser = ws.Browser()
    try:
        for edition in ("a", "b"):
            browser.open(f"{server.url}{edition}/index.html")
            browser.wait_for("return navigator.serviceWorker.controller !== null", 20, f"/{edition}/'s service worker")
        names = browser.js("return caches.keys()")
        ws.check(len(names) == 2, f"the two editions keep {names}")
        server.stop()
        for edition in ("a", "b"):
            browser.driver.get(f"{server.url}{edition}/index.html")
            browser.wait_for("return document.documentElement.dataset.ready === '1'", 30, f"/{edition}/ without a network")
    finally:
        browser.quit()
        server.stop()
        shutil.rmtree(site, ignore_errors=True)


def check_local_file(browser, web_dir, steps):
    """The folder opened from a disk or a USB stick, with no server at all."""
    import pathlib

    browser.open(pathlib.Path(web_dir, "index.html").resolve().as_uri())
    ws.click_menu(browser, "KOUKA", "NARU")
    ws.click_menu(browser, "game", "START")
    compare_step(browser, steps[0], "START from a file")
    ws.press_and_wait(browser, 1)
    compare_step(browser, steps[1], "a deposition from a file")
    played = browser.js("return window.strativaProbe.sounds.filter(s => s.played).map(s => s.file)")
    ws.check(played[:2] == ["chime01.wav", "back.wav"], f"from a file the sounds played were {played[:2]}")
    check_help_from_a_file(browser)
    failed = browser.network_failures()
    ws.check(failed in ([], None), f"requests failed from a file: {failed}")


def check_help_from_a_file(browser):
    """A help page opened from a file is closed to the page around it: it
    tells the viewer its title, the links followed and F1 itself."""
    from selenium.webdriver.common.keys import Keys

    def title_is(words, what):
        browser.wait_for(f"return document.getElementById('help-title').textContent.includes('{words}')", 10, what)

    def disabled(button_id):
        return browser.js(f"return document.getElementById('{button_id}').disabled")

    def in_the_page(act):
        browser.driver.switch_to.frame(browser.driver.find_element("id", "help-page"))
        act()
        browser.driver.switch_to.default_content()

    ws.click_menu(browser, "HELP", "SOUSA")
    browser.driver.switch_to.active_element.send_keys(Keys.F1)
    title_is("操作解説", "the operation help's title from a file")
    in_the_page(lambda: browser.driver.find_element("css selector", "a[href^='Strativa.html']").click())
    title_is("用語解説", "the link to the terms help from a file")
    ws.check(not disabled("help-back"), "back after a link followed in a page from a file")
    browser.driver.find_element("id", "help-back").click()
    title_is("操作解説", "back to the operation help from a file")
    ws.check(not disabled("help-forward"), "forward after back from a file")
    in_the_page(lambda: browser.driver.find_element("tag name", "body").send_keys(Keys.F1))
    browser.wait_for("return document.getElementById('help-forward').disabled", 10, "F1 in a page from a file")
    ws.check(not disabled("help-back"), "F1 in a page from a file opens the help anew")
    browser.js("document.querySelector('#helpViewer .close').click(); document.querySelector('#Form3 .close').click()")


def figures(browser, web_dir):
    import os

    total = sum(os.path.getsize(os.path.join(web_dir, f)) for f in os.listdir(web_dir))
    paint = browser.js(
        "return Object.fromEntries(performance.getEntriesByType('paint').map(e => [e.name, e.startTime]))"
    )
    print(f"the web edition: {total / 1024:.0f} KiB in all; first paint {paint}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--program", required=True)
    ws.add_engine_argument(parser)
    args = parser.parse_args()

    steps = ws.reference(args.reference, args.program, ["start"] + [word for word, _, _ in LESSON])
    with ws.page_session(args.engine, args.web, node=args.node) as (browser, server):
        print(f"engine: {args.engine}")
        browser.open(server.url)
        figures(browser, args.web)
        # The service worker keeps soak.js with the rest; the page runs it only with ?soak=.
        soak = browser.js("return [window.strativaSoak === undefined, !document.querySelector('script[src=\"soak.js\"]')]")
        ws.check(soak == [True, True], f"the soak mode is on without ?soak= ({soak})")
        zoom = check_layout(browser)
        ws.check(zoom == 1, f"a 900 x 700 window shows the page at scale {zoom}")
        check_whole_number_scale(browser)
        initial = state(browser)
        ws.check(not any(initial["enabled"]), "the buttons are greyed before START")
        # As on the desktop, the picture's description says how to begin.
        said = browser.js("return document.getElementById('Picture1-description').textContent")
        ws.check("ＳＴＡＲＴ" in said, f"before START the picture is described as {said!r}")
        blue = (357, 357, bytes([0, 0, 255]) * 357 * 357)
        count, _ = ws.differing_pixels(ws.canvas_pixels(browser), blue)
        ws.check(count == 0, f"before START {count} pixels are not the plain blue")
        # The first frame, painted before the core has drawn, shows that
        # picture too: the same blue lies behind the canvas.
        behind = browser.js("return getComputedStyle(document.getElementById('Picture1')).backgroundColor")
        ws.check(behind == "rgb(0, 0, 255)", f"the first frame shows {behind} where the picture will be")
        from selenium.webdriver.common.keys import Keys

        browser.driver.find_element("id", "Picture1").send_keys(Keys.F1)
        ws.check(browser.js("return document.getElementById('helpViewer').hidden"), "F1 before any help does nothing")

        ws.click_menu(browser, "KOUKA", "NARU")
        ws.check(browser.js("return document.getElementById('NARU').getAttribute('aria-checked')") == "true", "NARU checked")
        animations = run_lesson(browser, steps)
        ratios = check_timing(browser, animations)
        check_boxes_and_help(browser)
        check_prompt_opens_help(browser)
        check_arrow_keys(browser)
        check_escape(browser)
        check_manifest(browser, args.web)
        check_exit(browser)
        check_offline(browser, server, steps)
        check_local_file(browser, server.folder, steps)
        # The two editions' check drives a Chromium of its own and takes its
        # network away over CDP.
        if args.engine == "chromium":
            check_two_editions(args.web)
        unexpected = browser.console_errors()
        ws.check(unexpected == [], f"the console reported {unexpected}")
        print(f"animation ratios: min {min(ratios):.3f}, max {max(ratios):.3f}")
    return ws.outcome(f"the web page behaves as the desktop program in {args.engine}")


if __name__ == "__main__":
    sys.exit(main())
