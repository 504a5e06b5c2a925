// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as a whole: its whole-number scale and where the windows beside
// Form1 go.
"use strict";

(() => {
  const S = self.StrativaShell;
  const $ = S.$;

  // Whole-number scales only, so that every pixel of the picture stays square
  // and sharp; 1 on a screen too small for 2.
  // With the 「もんだい」 window open, it goes beside Form1 when the window is
  // wide enough for both at the larger scale, and below Form1 otherwise.
  S.scaleToScreen = () => {
    const stage = $("stage");
    const gap = 8;
    const formWidth = 640;
    const formHeight = $("Form1").offsetHeight;
    const fit = (width, height) => Math.floor(Math.min(window.innerWidth / (width + 16), window.innerHeight / (height + 16)));
    const panel = $("exerciseWindow");
    let beside = false;
    let scale = fit(formWidth, formHeight);
    if (!panel.hidden) {
      const besideWidth = formWidth + gap + panel.offsetWidth;
      const besideScale = fit(besideWidth, Math.max(formHeight, panel.offsetHeight));
      const belowScale = fit(formWidth, formHeight + gap + panel.offsetHeight);
      beside = window.innerWidth >= besideWidth + 16 && besideScale >= belowScale;
      scale = beside ? besideScale : belowScale;
    }
    stage.classList.toggle("beside", beside);
    stage.style.zoom = String(Math.max(1, scale));
  };

  // Beside everything the stage shows when the window has room for it, else
  // below Form1 (and below the 「もんだい」 window when that is below it).
  S.placeBeside = (box) => {
    if (box.dataset.placed) return;
    const stage = $("stage");
    const zoom = Number(stage.style.zoom) || 1;
    const right = stage.offsetWidth + 8;
    const stageLeft = stage.getBoundingClientRect().left;
    if (stageLeft + (right + box.offsetWidth) * zoom <= window.innerWidth) {
      S.place(box, right, 8);
    } else {
      const panel = $("exerciseWindow");
      let top = $("Form1").offsetTop + $("Form1").offsetHeight + 8;
      if (!panel.hidden && !stage.classList.contains("beside")) top = panel.offsetTop + panel.offsetHeight + 8;
      S.place(box, 0, top);
    }
  };
})();
