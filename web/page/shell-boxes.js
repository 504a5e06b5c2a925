// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The boxes beside and over Form1: where each first appears, the one on top,
// moving them by their caption, Esc, and the focus they give back when they
// close.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  let topmost = 10;
  // The windows of the page besides Form1; the modal boxes (<dialog>) keep
  // and give back the focus themselves.
  const windows = ".box.floating, #exerciseWindow";
  // The element that had the focus last, outside the menus and the modal
  // boxes: each gives the focus back to where it came from, as on the
  // desktop.
  let lastFocus = null;
  function noteFocus(element) {
    if (element && element !== document.body && !(element.closest && element.closest(".menubar, dialog")))
      lastFocus = element;
  }

  // A box's first place; after that it stays where the pupil put it.
  S.place = (box, left, top) => {
    if (!box.dataset.placed) {
      box.style.left = left + "px";
      box.style.top = top + "px";
      box.dataset.placed = "1";
    }
  };

  S.raise = (box) => {
    box.style.zIndex = String(++topmost);
  };

  // Shows a box on top with the focus on `focus` (the box itself when it
  // has no control to take it), as a window opened on the desktop is active.
  S.openBox = (box, focus) => {
    noteFocus(document.activeElement);
    if (lastFocus && !box.contains(lastFocus)) box.focusCameFrom = lastFocus;
    box.hidden = false;
    S.raise(box);
    (focus || box).focus({ preventScroll: true });
  };

  // Where the focus goes back to: the element it came from into the box, or,
  // when that has gone with a box closed meanwhile, where that box had it
  // from; a greyed button's place is the picture, where the focus waits.
  function focusBack(element) {
    for (let hops = 0; element && hops < 8; ++hops) {
      if (element.disabled && S.buttons().includes(element)) {
        $("Picture1").focus({ preventScroll: true });
        return;
      }
      if (element.isConnected && !element.closest("[hidden]") && !element.disabled) {
        element.focus({ preventScroll: true });
        return;
      }
      const box = element.closest(windows);
      element = box ? box.focusCameFrom : null;
    }
  }
  S.focusBack = focusBack;

  // Hides a box; the focus, if it was in the box, goes back to where it was
  // before it came into the box.
  S.closeBox = (box) => {
    const hadFocus = box.contains(document.activeElement) || document.activeElement === document.body;
    box.hidden = true;
    if (hadFocus) focusBack(box.focusCameFrom);
  };

  // Esc in a box closes it, as on the desktop; a box may ask first
  // (S.escapeActions).
  S.escapeActions = {};
  S.escapeBox = (event) => {
    const active = document.activeElement;
    const box = active && active.closest ? active.closest(windows) : null;
    if (!box || box.hidden) return false;
    event.preventDefault();
    if (!event.repeat) (S.escapeActions[box.id] || S.closeBox)(box);
    return true;
  };

  function dragByCaption(box) {
    const caption = box.querySelector(".caption");
    caption.addEventListener("pointerdown", (event) => {
      if (event.target.closest("button")) return;
      const zoom = S.zoom();
      const startX = event.clientX;
      const startY = event.clientY;
      const left = box.offsetLeft;
      const top = box.offsetTop;
      caption.setPointerCapture(event.pointerId);
      const move = (e) => {
        box.style.left = left + (e.clientX - startX) / zoom + "px";
        box.style.top = Math.max(0, top + (e.clientY - startY) / zoom) + "px";
        box.dataset.moved = "1";
      };
      // The drag ends when the pointer is lifted, cancelled (a finger the
      // browser took for a gesture) or no longer the caption's; after a
      // cancel, later moves over the caption would otherwise still drag it.
      const ends = ["pointerup", "pointercancel", "lostpointercapture"];
      const end = () => {
        caption.removeEventListener("pointermove", move);
        for (const kind of ends) caption.removeEventListener(kind, end);
      };
      caption.addEventListener("pointermove", move);
      for (const kind of ends) caption.addEventListener(kind, end);
    });
  }

  S.bindBoxes = () => {
    // Each window notes where the focus came into it from.
    document.addEventListener(
      "focusin",
      (event) => {
        const target = event.target;
        const box = target.closest && target.closest(windows);
        if (box && lastFocus && !box.contains(lastFocus)) box.focusCameFrom = lastFocus;
        noteFocus(target);
      },
      true,
    );
    // A browser sends no focus events into a window that is not the active
    // one (a box opened while the pupil is elsewhere, a headless window):
    // where the focus was is also read before each press and each key.
    document.addEventListener("pointerdown", () => noteFocus(document.activeElement), true);
    document.addEventListener("keydown", () => noteFocus(document.activeElement), true);
    for (const box of document.querySelectorAll(".box.floating")) {
      box.querySelector(".close").addEventListener("click", () => S.closeBox(box));
      box.addEventListener("pointerdown", () => S.raise(box));
      dragByCaption(box);
    }
  };
})();
