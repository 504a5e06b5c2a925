// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The soak test's input, loaded only when the address asks for it
// (?soak=SECONDS, with &seed=N to repeat a run): random clicks, taps, drags
// and keys on whatever a pupil could reach at that moment, three every
// few milliseconds, for that long. It knows the page only by its elements, as a
// pupil does, and tells the test what it fed in window.strativaSoak.
"use strict";

(() => {
  const given = new URLSearchParams(location.search);
  const seconds = Math.max(0, Number(given.get("soak")) || 0);
  let seed = Number(given.get("seed")) >>> 0 || 1;
  // xorshift32: the same seed feeds the same choices.
  const random = () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    seed >>>= 0;
    return seed / 4294967296;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];

  // What leaves the page (EXIT, the reload after it) or opens the system's
  // file chooser or a download: a test's page must stay where it is.
  const never = new Set(["EXIT", "again", "HIRAKU", "HOZON", "exercise-file", "answerName-save"]);
  const KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", " ", "Escape", "Tab", "F1", "Home", "End", "a", "1"];
  const report = { seconds, seed, fed: 0, clicks: 0, taps: 0, keys: 0, drags: 0, doubleClicks: 0, done: false };
  window.strativaSoak = report;

  // A pointer made up here is no pointer the browser knows, so capturing it
  // fails; the page's own capture of a real pointer is left as it is.
  const capture = Element.prototype.setPointerCapture;
  Element.prototype.setPointerCapture = function (id) {
    try {
      capture.call(this, id);
    } catch (e) {
      if (e.name !== "NotFoundError") throw e;
    }
  };

  const shown = (element) => {
    const r = element.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && !element.closest("[hidden]");
  };
  // Only what is on top: with a modal box open, nothing else can be reached.
  function targets() {
    let modal = null;
    try {
      modal = document.querySelector("dialog:modal");
    } catch (e) {
      modal = document.querySelector("dialog[open]");
    }
    const within = modal || document;
    return [...within.querySelectorAll("button, #List1 li, #Picture1, #target, .caption, #Label1")].filter(
      (e) => !never.has(e.id) && !e.disabled && shown(e),
    );
  }

  function at(element) {
    const r = element.getBoundingClientRect();
    return {
      clientX: r.left + random() * r.width,
      clientY: r.top + random() * r.height,
      bubbles: true,
      cancelable: true,
      composed: true,
      view: window,
    };
  }

  function press(element, pointerType, where) {
    const pointer = { ...where, pointerId: pointerType === "touch" ? 2 : 1, pointerType, isPrimary: true, button: 0, buttons: 1 };
    element.dispatchEvent(new PointerEvent("pointerdown", pointer));
    if (pointerType === "mouse") element.dispatchEvent(new MouseEvent("mousedown", { ...where, buttons: 1 }));
    element.dispatchEvent(new PointerEvent("pointerup", { ...pointer, buttons: 0 }));
    if (pointerType === "mouse") element.dispatchEvent(new MouseEvent("mouseup", where));
  }

  function click(element, pointerType, detail = 1) {
    const where = at(element);
    press(element, pointerType, where);
    element.dispatchEvent(new MouseEvent("click", { ...where, detail }));
  }

  function drag(element) {
    const where = at(element);
    const pointer = { ...where, pointerId: 1, pointerType: "mouse", isPrimary: true, button: 0, buttons: 1 };
    element.dispatchEvent(new PointerEvent("pointerdown", pointer));
    let x = where.clientX;
    let y = where.clientY;
    for (let i = 0; i < 5; ++i) {
      x += (random() - 0.5) * 80;
      y += (random() - 0.5) * 80;
      element.dispatchEvent(new PointerEvent("pointermove", { ...pointer, clientX: x, clientY: y }));
    }
    element.dispatchEvent(new PointerEvent("pointerup", { ...pointer, clientX: x, clientY: y, buttons: 0 }));
  }

  function key(name) {
    const target = document.activeElement || document.body;
    const init = { key: name, bubbles: true, cancelable: true, composed: true };
    target.dispatchEvent(new KeyboardEvent("keydown", init));
    target.dispatchEvent(new KeyboardEvent("keyup", init));
  }

  function feedOne() {
    const choice = random();
    const reachable = targets();
    if (choice < 0.25) {
      key(pick(KEYS));
      report.keys++;
    } else if (reachable.length === 0) {
      return;
    } else if (choice < 0.3) {
      const target = pick(reachable);
      target.focus();
      key(pick(KEYS));
      report.keys++;
    } else if (choice < 0.65) {
      click(pick(reachable), "mouse");
      report.clicks++;
    } else if (choice < 0.9) {
      click(pick(reachable), "touch");
      report.taps++;
    } else if (choice < 0.95) {
      drag(pick(reachable));
      report.drags++;
    } else {
      const target = pick(reachable);
      click(target, "mouse", 1);
      click(target, "mouse", 2);
      target.dispatchEvent(new MouseEvent("dblclick", { ...at(target), detail: 2 }));
      report.doubleClicks++;
    }
    report.fed++;
  }

  const until = performance.now() + seconds * 1000;
  report.startedAt = performance.now();
  const timer = setInterval(() => {
    if (performance.now() >= until) {
      clearInterval(timer);
      report.endedAt = performance.now();
      report.done = true;
      return;
    }
    for (let i = 0; i < 3; ++i) feedOne();
  }, 1);
})();
