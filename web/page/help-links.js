// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded by each help page of the web edition. The viewer around a help page
// follows its links itself, to keep its back and forward, and hears F1, F10
// and Esc pressed in it. It can do so only when it may look into the page: a
// page opened from a file (a USB stick) is closed to it, so the page tells
// the viewer instead, by message, which link was followed and which key was
// pressed, and its title once it is shown.
"use strict";

(() => {
  if (window.parent === window) return;
  let viewerSees = false;
  try {
    viewerSees = Boolean(window.parent.document);
  } catch (e) {
    viewerSees = false;
  }
  if (viewerSees) return;

  const tell = (message) => window.parent.postMessage({ strativaHelp: message }, "*");

  tell({ title: document.title });
  document.addEventListener("click", (event) => {
    const link = event.target.closest && event.target.closest("a[href]");
    if (!link || event.button !== 0) return;
    event.preventDefault();
    tell({ link: link.href });
  });
  document.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "F1" && event.key !== "F10" && event.key !== "Escape") return;
      event.preventDefault();
      tell({ key: event.key, repeat: event.repeat });
    },
    true
  );
})();
