// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Given to the browser by the tests before the page loads, never shipped:
// watches the page from outside as the tests need it. It catches the core's
// module as the page makes it and notes the calls the page makes into it
// (the time handed to the clock, the sounds taken, the exercises made and
// compared) and the sounds Web Audio starts, in window.strativaProbe.
"use strict";

(() => {
  if (window !== window.top) return;
  const probe = {
    module: null,
    animations: [], // each: clock time at its start and end, wall time
    sounds: [], // each sound the page took from the core: file, wait, played, at
    practices: [], // each practice exercise: level, seed, ms, opened
    comparisons: [], // each comparison the exercise session made: verdict
    readyMs: null,
    errors: [], // console errors, uncaught exceptions and rejections, files that failed to load
    call(name, ...args) {
      return probe.module["_strativa_" + name](...args);
    },
  };
  window.strativaProbe = probe;

  // Errors as an engine whose driver has no console log reports them.
  const noteError = (source, message) => probe.errors.push({ level: "SEVERE", source, message: String(message) });
  window.addEventListener(
    "error",
    (event) => {
      if (event.target !== window && event.target && event.target.tagName)
        noteError("file", `${event.target.tagName} ${event.target.src || event.target.href || ""}`);
      else noteError("exception", event.message || event.error);
    },
    true,
  );
  window.addEventListener("unhandledrejection", (event) => noteError("rejection", event.reason && (event.reason.stack || event.reason)));
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    noteError("console", args.map(String).join(" "));
    consoleError(...args);
  };

  // The page has no element yet: the document itself is watched.
  new MutationObserver(() => {
    if (probe.readyMs === null && document.documentElement.dataset.ready === "1") probe.readyMs = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-ready"] });

  // Sounds by the byte length of their files, to name what Web Audio plays.
  const soundOfLength = new Map();
  const nameOfBuffer = new WeakMap();
  const realFetch = window.fetch.bind(window);
  window.fetch = async (...args) => {
    const response = await realFetch(...args);
    const url = String(args[0]);
    if (url.endsWith(".wav")) {
      const bytes = response.arrayBuffer.bind(response);
      response.arrayBuffer = async () => {
        const data = await bytes();
        soundOfLength.set(data.byteLength, decodeURIComponent(url.split("/").pop()));
        return data;
      };
    }
    return response;
  };
  let localFiles;
  Object.defineProperty(window, "strativaLocalFiles", {
    configurable: true,
    get: () => localFiles,
    set: (files) => {
      localFiles = files;
      for (const [name, text] of Object.entries(files || {})) {
        if (name.endsWith(".wav")) soundOfLength.set(atob(text).length, name);
      }
    },
  });
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (data, ok, failed) {
    const name = soundOfLength.get(data.byteLength);
    return decode.call(
      this,
      data,
      (buffer) => {
        nameOfBuffer.set(buffer, name);
        if (ok) ok(buffer);
      },
      failed,
    );
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const name = this.buffer && nameOfBuffer.get(this.buffer);
    const taken = probe.sounds.find((s) => s.file === name && !s.played);
    if (taken) {
      taken.played = true;
      taken.playedAt = performance.now();
    }
    return start.apply(this, args);
  };

  // The clock's time as the core reckons it: the time handed, less the time
  // paused.
  const clock = { shell: null, now: 0, paused: false, hiddenSince: null };
  let animation = null;
  function hand(now) {
    if (clock.shell !== null && now < clock.shell) return;
    if (clock.shell !== null && !clock.paused) clock.now += now - clock.shell;
    clock.shell = now;
  }
  // An animation runs from the call that started it to the one after which
  // it had ended; `before` is the clock's time at the call before that.
  function watchAnimation(before) {
    const animating = probe.call("animating") === 1;
    if (animating && !animation) {
      animation = { startedAt: clock.now, wallStart: performance.now(), hiddenMs: 0 };
    } else if (!animating && animation) {
      animation.endAt = clock.now;
      animation.before = before;
      animation.wallMs = performance.now() - animation.wallStart - animation.hiddenMs;
      probe.animations.push(animation);
      animation = null;
    }
  }

  function wrap(module, name, around) {
    let inner = module["_strativa_" + name];
    const outer = (...args) => around(inner, args);
    // Emscripten puts the real export in place of its stub at the first call.
    Object.defineProperty(module, "_strativa_" + name, {
      configurable: true,
      get: () => outer,
      set: (f) => {
        inner = f;
      },
    });
  }

  function instrument(module) {
    probe.module = module;
    for (const name of ["follow", "advance"]) {
      wrap(module, name, (inner, [now]) => {
        const before = clock.now;
        hand(now);
        const result = inner(now);
        watchAnimation(before);
        return result;
      });
    }
    wrap(module, "pause_clock", (inner, [now]) => {
      hand(now);
      clock.paused = true;
      clock.hiddenSince = performance.now();
      return inner(now);
    });
    wrap(module, "resume_clock", (inner, [now]) => {
      if (clock.paused) {
        clock.shell = now;
        clock.paused = false;
        if (animation) animation.hiddenMs += performance.now() - clock.hiddenSince;
      }
      return inner(now);
    });
    let taken = null;
    wrap(module, "take_sound", (inner, args) => {
      const pointer = inner(...args);
      const file = module.UTF8ToString(pointer);
      taken = null;
      if (file) {
        taken = { file, wait: false, played: false, at: performance.now() };
        probe.sounds.push(taken);
      }
      return pointer;
    });
    wrap(module, "taken_sound_waits", (inner, args) => {
      const waits = inner(...args);
      if (taken) taken.wait = waits === 1;
      return waits;
    });
    wrap(module, "practice", (inner, [level, high, low]) => {
      const began = performance.now();
      const opened = inner(level, high, low);
      probe.practices.push({ level, seed: (high >>> 0) * 2 ** 32 + (low >>> 0), ms: performance.now() - began, opened: opened === 1 });
      return opened;
    });
    wrap(module, "exercise_observe", (inner, args) => {
      const compared = inner(...args);
      if (compared === 1) probe.comparisons.push({ verdict: probe.call("exercise_verdict") });
      return compared;
    });
  }

  let factory;
  Object.defineProperty(window, "createStrativaCore", {
    configurable: true,
    get: () => factory && ((options) => factory(options).then((module) => (instrument(module), module))),
    set: (f) => {
      factory = f;
    },
  });
})();
