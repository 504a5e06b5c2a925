// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Showing the core in the page: after each call into it and each frame the
// core says what changed since the last look, and only that is drawn. The
// sounds and cautions it asked for are taken here too, and the caution box
// 「注意！」 shows them one after another.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  const shown = { coreEnabled: false, enabled: null, image: null, imageBuffer: null };
  const cautionQueue = [];
  let canvasContext = null;
  // The sound EXIT waits for, while it is being heard.
  S.waitingSound = null;

  // Runs a command of the pupil's, then brings the page in line.
  S.command = (action) => {
    if (S.ended || !S.core) return;
    action();
    S.followClock();
    S.showChanges();
    S.schedule();
  };

  // What the core asked of its effects since the last call.
  S.takeEffects = () => {
    const core = S.core;
    for (let name; (name = core.takeSound()); ) {
      if (core.takenSoundWaits() === 1) S.waitingSound = S.playSound(name, true);
      else S.playSound(name, false);
    }
    for (let message; (message = core.takeCaution()); ) cautionQueue.push(message);
    if (cautionQueue.length && !$("caution").open) showCaution();
  };

  // A caution of the page's own, in the same box as the core's.
  S.pageCaution = (message) => {
    cautionQueue.push(message);
    if (!$("caution").open) showCaution();
  };

  function showCaution() {
    const box = $("caution");
    // Lines are separated by a carriage return alone.
    $("caution-text").textContent = cautionQueue.shift().replace(/\r\n?/g, "\n");
    box.showModal();
    $("caution-ok").focus();
    // The buttons are greyed while the box is open.
    showButtons();
  }

  S.bindCaution = () => {
    const box = $("caution");
    $("caution-ok").addEventListener("click", () => box.close());
    box.addEventListener("close", () => {
      if (cautionQueue.length) showCaution();
      else showButtons();
    });
  };

  S.bindView = () => {
    canvasContext = $("surface").getContext("2d", { alpha: false });
    const description = document.createElement("div");
    description.id = "Picture1-description";
    description.hidden = true;
    $("Picture1").append(description);
    $("Picture1").setAttribute("aria-describedby", description.id);
  };

  // ViewChanges::bits() of the core: what changed, then what it shows now.
  const flag = {
    buttons: 1,
    explanation: 2,
    lines: 4,
    soundOn: 8,
    description: 16,
    creatureFiles: 32,
    creature: 64,
    picture: 128,
    buttonsEnabled: 256,
    soundIsOn: 512,
    started: 1024,
    frameShown: [2048, 4096],
  };

  S.showChanges = () => {
    const core = S.core;
    if (!core) return;
    const [flags, firstLine, lineCount, left, top, width, height, sounds, cautions, creatureLeft, creatureTop] =
      new Int32Array(core.heap().buffer, core.takeViewChanges(), 11);
    if (flags & flag.buttons) shown.coreEnabled = (flags & flag.buttonsEnabled) !== 0;
    // A caution box first: the buttons stay greyed while it is open.
    if (sounds > 0 || cautions > 0) S.takeEffects();
    showButtons();
    if (flags & flag.explanation) $("Label1").textContent = core.explanation();
    if (flags & flag.lines) showLines(firstLine, lineCount);
    if (flags & flag.soundOn) $("NARU").setAttribute("aria-checked", String((flags & flag.soundIsOn) !== 0));
    if (flags & flag.description)
      $("Picture1-description").textContent = core.description();
    showPicture(flags & flag.picture ? [left, top, width, height] : null);
    if (flags & flag.creatureFiles) showCreatureFiles();
    if (flags & flag.creature) showCreature(flags, creatureLeft, creatureTop);
    S.showExercise();
  };

  function showButtons() {
    const enabled = shown.coreEnabled && !$("caution").open;
    const commandButtons = S.buttons();
    if (enabled !== shown.enabled) {
      // While the buttons are greyed the focus waits on the picture.
      if (!enabled && commandButtons.includes(document.activeElement)) $("Picture1").focus({ preventScroll: true });
      for (const button of commandButtons) button.disabled = !enabled;
      shown.enabled = enabled;
    }
    if (enabled && S.focusPending >= 0) {
      commandButtons[S.focusPending].focus({ preventScroll: true });
      S.focusPending = -1;
    }
  }

  function showLines(firstLine, count) {
    const list = $("List1");
    while (list.children.length > count) list.lastElementChild.remove();
    S.linesShortened(count);
    for (let i = firstLine; i < count; ++i) {
      const line = S.core.line(i);
      if (i < list.children.length) {
        list.children[i].textContent = line;
      } else {
        const item = document.createElement("li");
        item.setAttribute("role", "option");
        item.setAttribute("aria-selected", "false");
        item.textContent = line;
        list.append(item);
      }
    }
  }

  function showPicture(part) {
    // A view of the core's memory, made again whenever that memory has grown.
    const heap = S.core.heap();
    if (!shown.image || shown.imageBuffer !== heap.buffer) {
      const size = S.pictureSize;
      shown.image = new ImageData(new Uint8ClampedArray(heap.buffer, S.core.pixels(), size * size * 4), size, size);
      shown.imageBuffer = heap.buffer;
      canvasContext.putImageData(shown.image, 0, 0);
      return;
    }
    if (part && part[2] > 0 && part[3] > 0) canvasContext.putImageData(shown.image, 0, 0, ...part);
  }

  function showCreatureFiles() {
    const name = S.core.creatureName();
    for (let f = 0; f < 2; ++f) {
      const image = $("Image" + (f + 1));
      const file = S.core.frameFile(f + 1);
      if (file) image.src = encodeURIComponent(file);
      else image.removeAttribute("src");
      image.alt = name;
    }
  }

  function showCreature(flags, creatureLeft, creatureTop) {
    const left = creatureLeft + "px";
    const top = creatureTop + "px";
    for (let f = 0; f < 2; ++f) {
      const image = $("Image" + (f + 1));
      image.style.left = left;
      image.style.top = top;
      image.hidden = (flags & flag.frameShown[f]) === 0;
    }
  }
})();
