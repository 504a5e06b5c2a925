// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the page: loads the core, binds the controls and shows Form1. The
// other parts of the shell are the shell-*.js scripts before this one.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  // Every part has what it needs from the others by now; nothing of the
  // shell or the core stays on the window.
  delete self.StrativaShell;

  // EXIT: the core deletes its snapshots and asks for the closing sound,
  // heard to its end before the end screen (a page cannot close itself).
  S.exitProgram = () => {
    if (S.ended || !S.core) return;
    S.waitingSound = null;
    S.core.exit();
    S.takeEffects();
    S.ended = true;
    const heard = S.waitingSound || Promise.resolve();
    heard.then(() => {
      $("stage").hidden = true;
      $("ended").hidden = false;
      $("again").focus();
    });
  };

  function bindButtons() {
    S.buttons().forEach((button, i) =>
      button.addEventListener("click", () => {
        S.focusPending = i;
        S.command(() => S.core.press(i + 1));
      }),
    );
    // Enter held down presses once, as on the desktop: its repeats would
    // press again, or close the caution box the press just opened.
    for (const button of [...S.buttons(), $("caution-ok")]) {
      button.addEventListener("keydown", (event) => {
        if (event.repeat && (event.key === "Enter" || event.key === " ")) event.preventDefault();
      });
    }
    // The arrow keys move the focus as on the desktop, where a button passes
    // it along Form1's order of the keyboard: down and right to the next,
    // up and left to the one before, the nine buttons and then List1, round
    // again, past a greyed button. In List1 they choose a line.
    const order = [...S.buttons(), $("List1")];
    const steps = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
    for (const button of S.buttons()) {
      button.addEventListener("keydown", (event) => {
        const step = steps[event.key];
        if (!step || event.altKey || event.ctrlKey || event.metaKey) return;
        event.preventDefault();
        let at = order.indexOf(button);
        for (let tried = 1; tried < order.length; ++tried) {
          at = (at + step + order.length) % order.length;
          if (!order[at].disabled) {
            order[at].focus();
            return;
          }
        }
      });
    }
  }

  function showFault(message) {
    S.ended = true;
    const fault = document.createElement("div");
    fault.className = "page-fault";
    fault.setAttribute("role", "alert");
    fault.textContent = message;
    document.body.prepend(fault);
  }

  async function main() {
    S.bindView();
    S.scaleToScreen();
    window.addEventListener("resize", S.scaleToScreen);
    const compiling = self.strativaModule;
    delete self.strativaModule;
    if (location.protocol === "file:") await S.loadScript("local-files.js").catch(() => {});
    let module;
    const unreadable = "Strativa を読み込めませんでした。ページを読み込み直して下さい。";
    try {
      const options = {
        locateFile: (name) => name,
        onAbort: () => showFault("Strativa が止まりました。ページを読み込み直して下さい。"),
      };
      const wasm = S.localFile("strativa-core.wasm");
      // The module compiled while the page loaded (index.html), where it
      // could be; otherwise the core fetches and compiles it itself.
      const compiled = wasm ? null : await compiling;
      if (wasm) options.wasmBinary = wasm;
      if (compiled) {
        options.instantiateWasm = (imports, receive) => {
          WebAssembly.instantiate(compiled, imports).then(
            (instance) => receive(instance, compiled),
            () => showFault(unreadable),
          );
          return {};
        };
      }
      module = await createStrativaCore(options);
    } catch (e) {
      showFault(unreadable);
      throw e;
    }
    const core = (S.core = S.wrapCore(module));
    core.create();
    S.buttonCount = core.buttonCount();
    S.pictureSize = core.pictureSize();
    S.buttons().forEach((button, i) => {
      button.textContent = core.caption(i + 1);
    });
    bindButtons();
    S.bindMenus();
    S.bindCaution();
    S.bindBoxes();
    S.bindHelpBoxes();
    S.bindHelpPage();
    S.bindExercise();
    S.bindList();
    $("again").addEventListener("click", () => location.reload());
    document.addEventListener("keydown", S.onKeyDown, true);
    S.bindClock();
    S.followClock();
    S.showChanges();
    document.documentElement.dataset.ready = "1";
    S.schedule();
    // The sounds once the first picture is on the screen: none is heard
    // before a click, and they would hold up nothing the pupil waits for.
    requestAnimationFrame(() => setTimeout(S.fetchSounds, 0));
    // A link's exercise (#e=…) before a file named in the address; a link
    // scanned while the page is open changes the fragment alone.
    const given = new URLSearchParams(location.search).get(S.exerciseUrlParameter);
    if (location.hash) S.openExerciseLink(location.hash);
    if (!S.core.exerciseActive() && given !== null) S.openExerciseUrl(given);
    window.addEventListener("hashchange", () => S.openExerciseLink(location.hash));
    // The soak test's random input comes in a script of its own, never
    // loaded otherwise.
    if (new URLSearchParams(location.search).has("soak")) S.loadScript("soak.js").catch(() => {});
    if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {});
  }

  main();
})();
