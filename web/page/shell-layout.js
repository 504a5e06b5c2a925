// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as a whole: the scale that fits the screen, and where the windows
// beside Form1 go.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  // Around the stage and between its windows, in CSS pixels of scale 1.
  const margin = 2;
  const gap = 6;

  // The scale of the stage, 1 before the first fit, and where it stands in
  // the viewport, in CSS pixels of the page.
  S.zoom = () => Number($("stage").style.zoom) || 1;
  let stageLeft = 0;
  let stageTop = 0;

  // The largest scale at which `width` x `height` fits the viewport.
  function fit(width, height) {
    return Math.min((window.innerWidth - 2 * margin) / width, (window.innerHeight - 2 * margin) / height);
  }

  // Pixel-sharp scales: at 1 and above, a whole number of device pixels for
  // each pixel of the picture (whole numbers on an ordinary screen, halves on
  // one of twice the density), and never less than 1 where 1 fits; below 1,
  // any scale, where the browser smooths the picture.
  function sharpScale(largest) {
    if (largest < 1) return largest;
    const ratio = window.devicePixelRatio || 1;
    return Math.max(1, Math.floor(largest * ratio + 1e-6) / ratio);
  }

  // Device pixels: a stage at a whole device pixel keeps each picture pixel a
  // square of whole device pixels.
  function onDevicePixel(value) {
    const ratio = window.devicePixelRatio || 1;
    return Math.round(value * ratio) / ratio;
  }

  // Form1 alone, or with the 「もんだい」 window beside it or below it,
  // whichever shows them larger (beside when equal); never one over the other.
  S.scaleToScreen = () => {
    const stage = $("stage");
    const form = $("Form1");
    const panel = $("exerciseWindow");
    // Measured at 1x: a zoomed element's sizes come back rounded, and its
    // borders floored to whole pixels.
    stage.style.zoom = "1";
    const formWidth = form.offsetWidth;
    const formHeight = form.offsetHeight;
    let width = formWidth;
    let height = formHeight;
    let beside = false;
    if (!panel.hidden) {
      const besideWidth = formWidth + gap + panel.offsetWidth;
      const besideHeight = Math.max(formHeight, panel.offsetHeight);
      const belowWidth = Math.max(formWidth, panel.offsetWidth);
      const belowHeight = formHeight + gap + panel.offsetHeight;
      beside = fit(besideWidth, besideHeight) >= fit(belowWidth, belowHeight);
      width = beside ? besideWidth : belowWidth;
      height = beside ? besideHeight : belowHeight;
    }
    const scale = sharpScale(fit(width, height));
    stage.classList.toggle("beside", beside);
    stage.classList.toggle("smooth", scale < 1);
    stage.style.setProperty("--gap", gap + "px");
    stage.style.zoom = String(scale);
    stage.style.width = width + "px";
    // The stage's own offsets are scaled with it.
    stageLeft = onDevicePixel(Math.max(margin, (window.innerWidth - width * scale) / 2));
    stageTop = onDevicePixel(margin);
    stage.style.left = stageLeft / scale + "px";
    stage.style.top = stageTop / scale + "px";
    if (!$("lookBackWindow").hidden) S.placeLookBack();
  };

  // The look back at a past step goes where it covers nothing: right of the
  // stage, below Form1, or below the 「もんだい」 window, shown smaller where
  // none has room for it whole; failing that, inside the 「もんだい」 window
  // below its target, which it never covers. A box the pupil has moved stays
  // where it was put.
  S.placeLookBack = () => {
    const box = $("lookBackWindow");
    if (box.dataset.moved) return;
    const stage = $("stage");
    const scale = S.zoom();
    // The viewport in the stage's coordinates, which every offset below is
    // in, whatever the engine makes of a zoomed element's client rectangle.
    const right = (window.innerWidth - margin - stageLeft) / scale;
    const bottom = (window.innerHeight - margin - stageTop) / scale;
    const form = $("Form1");
    const panel = $("exerciseWindow");
    const below = (element) => {
      let top = element.offsetHeight + gap;
      for (let e = element; e && e !== stage; e = e.offsetParent)
        top += e.offsetTop + (e.offsetParent && e.offsetParent !== stage ? e.offsetParent.clientTop : 0);
      return top;
    };
    const places = [
      { left: stage.offsetWidth + gap, top: 0 },
      { left: 0, top: below(panel.hidden || stage.classList.contains("beside") ? form : panel) },
    ];
    if (!panel.hidden && stage.classList.contains("beside")) places.push({ left: panel.offsetLeft, top: below(panel) });
    const picture = $("lookBack-picture");
    const size = S.pictureSize || picture.width;
    picture.style.width = picture.style.height = size + "px";
    const frameWidth = box.offsetWidth - size;
    const frameHeight = box.offsetHeight - size;
    const room = (place) => Math.min(1, (right - place.left - frameWidth) / size, (bottom - place.top - frameHeight) / size);
    let best = null;
    for (const place of places) {
      place.fraction = room(place);
      if (!best || place.fraction > best.fraction + 1e-9) best = place;
    }
    // Covering the count and the verdict for a while is better than a
    // picture too small to compare.
    if (!panel.hidden && best.fraction < 0.6) {
      const place = { left: panel.offsetLeft, top: below($("target")) };
      place.fraction = room(place);
      if (place.fraction > best.fraction) best = place;
    }
    const fraction = Math.max(0.25, best.fraction);
    picture.style.width = picture.style.height = size * fraction + "px";
    box.classList.toggle("shrunk", fraction < 1);
    box.style.left = best.left + "px";
    box.style.top = best.top + "px";
    box.dataset.placed = "1";
  };
})();
