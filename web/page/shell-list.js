// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// List1 and a look back at a past step: a click or the arrow keys choose a
// line, a double click or Enter shows that step's picture, as kept by the
// core, in a small box; the lesson is not touched.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  let currentLine = -1;

  // The list now has `count` lines: a chosen line beyond them is gone.
  S.linesShortened = (count) => {
    if (currentLine >= count) currentLine = -1;
  };

  function selectLine(index) {
    const items = $("List1").children;
    if (index < 0 || index >= items.length) return;
    if (currentLine >= 0 && currentLine < items.length) items[currentLine].setAttribute("aria-selected", "false");
    currentLine = index;
    items[index].setAttribute("aria-selected", "true");
    items[index].scrollIntoView({ block: "nearest" });
  }

  function lookBack(index) {
    const item = $("List1").children[index];
    if (!item || S.core.stepPicture(index + 1) !== 1) return;
    $("lookBack-picture").getContext("2d", { alpha: false }).putImageData(S.picturePixels(S.core.stepPixels()), 0, 0);
    $("lookBack-title").textContent = item.textContent.trim();
    const box = $("lookBackWindow");
    const firstShow = box.hidden;
    S.openBox(box);
    if (firstShow) S.placeLookBack();
  }

  S.bindList = () => {
    const list = $("List1");
    const indexOf = (event) => {
      const item = event.target.closest && event.target.closest("li");
      return item ? [...list.children].indexOf(item) : -1;
    };
    list.addEventListener("click", (event) => selectLine(indexOf(event)));
    list.addEventListener("dblclick", (event) => {
      const index = indexOf(event);
      if (index < 0) return;
      selectLine(index);
      lookBack(index);
    });
    list.addEventListener("focus", () => {
      if (currentLine < 0) selectLine(0);
    });
    list.addEventListener("keydown", (event) => {
      const count = list.children.length;
      if (event.key === "Enter") {
        if (!event.repeat && currentLine >= 0) lookBack(currentLine);
      } else if (event.key === "ArrowDown") {
        selectLine(Math.min(count - 1, currentLine + 1));
      } else if (event.key === "ArrowUp") {
        selectLine(Math.max(0, currentLine - 1));
      } else if (event.key === "Home") {
        selectLine(0);
      } else if (event.key === "End") {
        selectLine(count - 1);
      } else {
        return;
      }
      event.preventDefault();
    });
  };
})();
