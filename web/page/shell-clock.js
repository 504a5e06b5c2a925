// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Driving the core's clock. The core keeps every timer's due time and runs
// the ticks that fell due, in order, when it is handed the time: after each
// call into it (follow) and at each frame (advance), both with
// performance.now(). It answers how long until the next tick; frames are
// asked for only while one is due within a frame or two, and between the
// creature's ticks the page sleeps on a plain timeout, so that a page left
// open between lessons costs next to nothing. While the page is hidden the
// core's clock stands still, and every due time moves on by the time away.
(() => {
  "use strict";

  const S = self.StrativaShell;
  let nextAt = null; // performance.now() of the next tick, null when none
  let frameAsked = false;
  let sleeper = null;

  function note(untilNext, now) {
    nextAt = untilNext < 0 ? null : now + untilNext;
  }

  // After a call into the core: what it started counts from now.
  S.followClock = () => {
    const now = performance.now();
    note(S.core.follow(now), now);
  };

  S.schedule = () => {
    if (S.ended || frameAsked || nextAt === null) return;
    if (sleeper !== null) clearTimeout(sleeper);
    sleeper = null;
    const wait = nextAt - performance.now();
    if (wait > 50) {
      sleeper = setTimeout(() => {
        sleeper = null;
        S.schedule();
      }, wait - 25);
    } else {
      frameAsked = true;
      requestAnimationFrame(frame);
    }
  };

  function frame() {
    frameAsked = false;
    if (S.ended) return;
    const now = performance.now();
    note(S.core.advance(now), now);
    S.showChanges();
    S.schedule();
  }

  S.bindClock = () => {
    const hidden = () => {
      S.core.pauseClock(performance.now());
      nextAt = null;
    };
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) {
        hidden();
      } else {
        S.core.resumeClock(performance.now());
        S.followClock();
        S.schedule();
      }
    });
    if (document.hidden) hidden();
  };
})();
