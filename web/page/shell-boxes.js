// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floating boxes over the page: where each first appears, the one on
// top, and moving them by their caption.
"use strict";

(() => {
  const S = self.StrativaShell;
  const $ = S.$;
  let topmost = 10;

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

  function dragByCaption(box) {
    const caption = box.querySelector(".caption");
    caption.addEventListener("pointerdown", (event) => {
      if (event.target.closest("button")) return;
      const zoom = Number($("stage").style.zoom) || 1;
      const startX = event.clientX;
      const startY = event.clientY;
      const left = box.offsetLeft;
      const top = box.offsetTop;
      caption.setPointerCapture(event.pointerId);
      const move = (e) => {
        box.style.left = left + (e.clientX - startX) / zoom + "px";
        box.style.top = Math.max(0, top + (e.clientY - startY) / zoom) + "px";
      };
      const up = () => {
        caption.removeEventListener("pointermove", move);
        caption.removeEventListener("pointerup", up);
      };
      caption.addEventListener("pointermove", move);
      caption.addEventListener("pointerup", up);
    });
  }

  S.bindBoxes = () => {
    for (const box of document.querySelectorAll(".box.floating")) {
      box.querySelector(".close").addEventListener("click", () => {
        box.hidden = true;
      });
      box.addEventListener("pointerdown", () => S.raise(box));
      dragByCaption(box);
    }
  };
})();
