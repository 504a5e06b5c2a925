// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The version box, the help prompt and the help pages. Form2 and Form3 keep
// the desktop's names for the version box 「バージョン情報」 and the prompt
// that says which help F1 opens; the help viewer follows the desktop's, with
// back, forward and contents, and F1 anywhere opens the help chosen last. A
// tap or a click on the prompt does what F1 in it does, for the tablets and
// the keyboards without F1.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  S.termsHelp = { file: "Strativa.html", caption: "用語解説" };
  S.operationHelp = { file: "Stratops.html", caption: "操作解説" };

  S.showVersionBox = () => {
    const box = $("Form2");
    S.place(box, 123, 106);
    S.openBox(box, $("Form2-Command1"));
  };

  let helpFile = null;

  S.chooseHelp = (help) => {
    helpFile = help.file;
    const prompt = $("Form3");
    $("Form3-caption").textContent = help.caption;
    S.place(prompt, 123, 170);
    S.openBox(prompt);
  };

  // The help viewer keeps its own history, so that back and forward work on
  // the topics of a page as well as between the pages.
  const help = { history: [], index: -1 };

  // The viewer's frame is made when help is first opened: a frame costs a
  // document of its own, which would otherwise hold up the first picture.
  let frame = null;
  function helpFrame() {
    if (frame) return frame;
    frame = Object.assign(document.createElement("iframe"), { id: "help-page", title: "説明" });
    frame.addEventListener("load", helpLoaded);
    $("helpViewer").append(frame);
    return frame;
  }

  function openHelp() {
    if (!helpFile) return;
    const viewer = $("helpViewer");
    S.place(viewer, 20, 36);
    S.openBox(viewer, helpFrame());
    goHelp(new URL(helpFile, location.href).href, true);
  }

  // F1 in the prompt, or a tap on it: the prompt goes and the help opens,
  // which then has the focus.
  function openHelpFromPrompt(repeat) {
    $("Form3").hidden = true;
    if (!repeat) openHelp();
  }

  function goHelp(url, remember) {
    if (remember) {
      help.history.splice(help.index + 1);
      help.history.push(url);
      help.index = help.history.length - 1;
    }
    $("help-back").disabled = help.index <= 0;
    $("help-forward").disabled = help.index >= help.history.length - 1;
    showHelp(url);
  }

  // A page asked for while the last is still loading follows when that has
  // loaded: cut off mid-load, its pictures would be left truncated, and a
  // browser reports them as errors.
  // A move to a topic of the page shown loads nothing.
  let helpLoading = false;
  let helpNext = null;
  let helpShown = "";

  function showHelp(url) {
    if (helpLoading) {
      helpNext = url;
      return;
    }
    helpLoading = !(url.includes("#") && url.split("#")[0] === helpShown.split("#")[0]);
    helpShown = url;
    const frameWindow = helpFrame().contentWindow;
    try {
      const shown = frameWindow.location.href;
      if (shown.split("#")[0] === url.split("#")[0] && !url.includes("#")) frameWindow.scrollTo(0, 0);
      frameWindow.location.replace(url);
    } catch (e) {
      frame.src = url;
    }
  }

  function helpLoaded() {
    // The new frame's own empty document, which some engines announce late.
    try {
      if (frame.contentWindow.location.href === "about:blank") return;
    } catch (e) {
      // a page the viewer cannot look into
    }
    helpLoading = false;
    if (helpNext !== null) {
      const next = helpNext;
      helpNext = null;
      showHelp(next);
      return;
    }
    let page;
    try {
      page = frame.contentDocument;
      if (!page) return;
    } catch (e) {
      return; // a page the viewer cannot look into follows its links itself
    }
    $("help-title").textContent = page.title || "説明";
    page.addEventListener("click", (event) => {
      const link = event.target.closest && event.target.closest("a[href]");
      if (!link || event.button !== 0) return;
      const target = new URL(link.getAttribute("href"), page.location.href);
      if (target.origin !== location.origin) return;
      event.preventDefault();
      goHelp(target.href, true);
    });
    page.addEventListener("keydown", S.onKeyDown, true);
  }

  S.bindHelpPage = () => {
    // A page opened from a file is closed to the viewer: it tells what was
    // followed or pressed in it (help-links.js). Only the viewer's own frame
    // is heard, and only a link to a help page of this folder is followed.
    window.addEventListener("message", (event) => {
      const told = event.data && event.data.strativaHelp;
      if (!frame || event.source !== frame.contentWindow || !told || typeof told !== "object") return;
      if (typeof told.title === "string") $("help-title").textContent = told.title || "説明";
      if (typeof told.link === "string") {
        const target = new URL(told.link, location.href);
        const folder = new URL(".", location.href);
        const name = target.pathname.slice(folder.pathname.length);
        if (target.protocol === folder.protocol && target.host === folder.host &&
            target.pathname.startsWith(folder.pathname) && /^[A-Za-z]+\.html$/.test(name))
          goHelp(target.href, true);
      }
      if (told.key === "F1" || told.key === "F10" || told.key === "Escape")
        S.onKeyDown({ key: told.key, repeat: Boolean(told.repeat), preventDefault() {} });
    });
    $("help-back").addEventListener("click", () => {
      if (help.index > 0) goHelp(help.history[--help.index], false);
    });
    $("help-forward").addEventListener("click", () => {
      if (help.index < help.history.length - 1) goHelp(help.history[++help.index], false);
    });
    $("help-contents").addEventListener("click", () => {
      if (help.index < 0) return;
      goHelp(help.history[help.index].split("#")[0], true);
    });
  };

  // F1 anywhere opens the help chosen last; in the prompt it also hides it.
  // Esc closes the window it is pressed in.
  S.onKeyDown = (event) => {
    if (event.key === "F1") {
      event.preventDefault();
      if ($("Form3").contains(document.activeElement)) openHelpFromPrompt(event.repeat);
      else if (!event.repeat) openHelp();
    } else if (event.key === "F10") {
      event.preventDefault();
      S.openMenu(document.querySelector(".menu"), true);
    } else if (event.key === "Escape") {
      S.escapeBox(event);
    }
  };

  S.bindHelpBoxes = () => {
    $("Form2-Command1").addEventListener("click", () => S.closeBox($("Form2")));
    $("Form3").querySelector(".box-client").addEventListener("click", () => openHelpFromPrompt(false));
  };
})();
