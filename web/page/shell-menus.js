// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar of Form1: open by a click or F10, along the bar by the mouse
// or the arrow keys, and each item's action.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;

  function closeMenus() {
    for (const menu of document.querySelectorAll(".menu.open")) {
      menu.classList.remove("open");
      menu.querySelector(".menu-title").setAttribute("aria-expanded", "false");
    }
  }

  S.openMenu = (menu, focusFirst) => {
    closeMenus();
    menu.classList.add("open");
    const title = menu.querySelector(".menu-title");
    title.setAttribute("aria-expanded", "true");
    if (focusFirst) menu.querySelector(".menu-items button").focus();
    else title.focus();
  };

  S.bindMenus = () => {
    const menus = [...document.querySelectorAll(".menu")];
    for (const menu of menus) {
      const title = menu.querySelector(".menu-title");
      title.addEventListener("click", () => {
        if (menu.classList.contains("open")) closeMenus();
        else S.openMenu(menu, false);
      });
      // Moving the mouse along an open menu bar opens the menu under it; a
      // tap is left to the click that follows it.
      title.addEventListener("pointerenter", (event) => {
        if (event.pointerType !== "mouse") return;
        if (document.querySelector(".menu.open") && !menu.classList.contains("open")) S.openMenu(menu, false);
      });
      menu.addEventListener("keydown", (event) => {
        const items = [...menu.querySelectorAll(".menu-items button")];
        const index = items.indexOf(document.activeElement);
        const here = menus.indexOf(menu);
        if (event.key === "ArrowDown") {
          if (!menu.classList.contains("open")) S.openMenu(menu, true);
          else items[(index + 1) % items.length].focus();
        } else if (event.key === "ArrowUp") {
          items[(index - 1 + items.length) % items.length].focus();
        } else if (event.key === "ArrowRight") {
          S.openMenu(menus[(here + 1) % menus.length], true);
        } else if (event.key === "ArrowLeft") {
          S.openMenu(menus[(here - 1 + menus.length) % menus.length], true);
        } else if (event.key === "Escape") {
          closeMenus();
          title.focus();
        } else {
          return;
        }
        event.preventDefault();
      });
    }
    document.addEventListener("pointerdown", (event) => {
      if (!event.target.closest(".menu")) closeMenus();
    });
    const item = (id, action) =>
      $(id).addEventListener("click", () => {
        closeMenus();
        action();
      });
    item("START", () => {
      S.focusPending = 0;
      S.command(() => S.core.start());
    });
    item("EXIT", S.exitProgram);
    item("YOUGO", () => S.chooseHelp(S.termsHelp));
    item("SOUSA", () => S.chooseHelp(S.operationHelp));
    item("VER", S.showVersionBox);
    item("NARU", () => {
      // The tap that switches sound on is the one that may start it.
      S.audioContext();
      S.command(() => S.core.toggleSound());
    });
    item("HIRAKU", () => $("exercise-file").click());
    for (let level = 1; level <= 3; ++level) item("RENSHU" + level, () => S.openPractice(level));
    item("HOZON", S.saveLesson);
  };
})();
