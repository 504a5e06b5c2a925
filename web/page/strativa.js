// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web shell of Strativa: Form1 and its boxes over the core built to
// WebAssembly. Like the desktop window it forwards every click and tick to
// the simulation and then mirrors what the simulation holds into the page;
// it decides nothing about geology.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  // The core's, once it is loaded.
  let buttonCount = 0;
  let pictureSize = 0;
  const creatureTimer = 1;
  // The desktop waits for a waiting sound this long at most, whatever its length.
  const longestWaitMs = 3000;
  const termsHelp = { file: "Strativa.html", caption: "用語解説" };
  const operationHelp = { file: "Stratops.html", caption: "操作解説" };

  // What the page has measured, for the tests and the figures.
  const metrics = {
    animations: [],
    ticks: 0,
    latestTickMs: 0, // how long after falling due a tick ran, at worst
    framesWithTicks: 0,
    sounds: [],
    cautions: [],
    hiddenMs: 0,
    practices: [], // each practice exercise made: its level, seed and time
    comparisons: [], // each comparison the exercise session made
    downloads: [],
  };

  let core = null;
  let ended = false;

  // --- The core --------------------------------------------------------------

  function wrapCore(module) {
    const call = (name) => module["_strativa_" + name];
    const text = (name) => (...args) => module.UTF8ToString(call(name)(...args));
    const number = (name) => call(name);
    return {
      module,
      create: number("create"),
      start: number("start"),
      press: number("press"),
      tick: number("tick"),
      toggleSound: number("toggle_sound"),
      exit: number("exit"),
      pixels: number("pixels"),
      pictureSize: number("picture_size"),
      buttonCount: number("button_count"),
      takeChanged: number("take_changed"),
      lineCount: number("line_count"),
      line: text("line"),
      explanation: text("explanation"),
      description: text("description"),
      caption: text("caption"),
      buttonsEnabled: number("buttons_enabled"),
      started: number("started"),
      lessonEnded: number("lesson_ended"),
      soundOn: number("sound_on"),
      animating: number("animating"),
      stepCount: number("step_count"),
      timerCount: number("timer_count"),
      timerInterval: number("timer_interval"),
      timerRunning: number("timer_running"),
      timerStarts: (t) => call("timer_starts")(t) >>> 0,
      creature: number("creature"),
      creatureLoads: (t) => call("creature_loads")(t) >>> 0,
      creatureName: text("creature_name"),
      creatureLeft: number("creature_left"),
      creatureTop: number("creature_top"),
      frameVisible: number("frame_visible"),
      frameFile: text("frame_file"),
      cautionCount: number("caution_count"),
      takeCaution: text("take_caution"),
      soundCount: number("sound_count"),
      takeSound: text("take_sound"),
      takenSoundWaits: number("taken_sound_waits"),
      input: number("input"),
      inputName: number("input_name"),
      largestExerciseFile: number("largest_exercise_file"),
      openExercise: number("open_exercise"),
      exerciseUnreadable: number("exercise_unreadable"),
      practice: number("practice"),
      exerciseActive: number("exercise_active"),
      exerciseEnd: number("exercise_end"),
      exerciseTitle: text("exercise_title"),
      exerciseEventCount: number("exercise_event_count"),
      exerciseTarget: number("exercise_target"),
      exerciseObserve: number("exercise_observe"),
      exerciseVerdict: number("exercise_verdict"),
      exerciseStepsBack: number("exercise_steps_back"),
      exerciseDifference: number("exercise_difference"),
      exerciseCountText: text("exercise_count_text"),
      exerciseStatusText: text("exercise_status_text"),
      exerciseSolvedText: text("exercise_solved_text"),
      exerciseAnswer: text("exercise_answer"),
      lessonFile: number("lesson_file"),
      file: number("file"),
      lessonFileName: text("lesson_file_name"),
      stepPicture: number("step_picture"),
      stepPixels: number("step_pixels"),
      heap: () => module.HEAPU8,
    };
  }

  // --- Time ------------------------------------------------------------------
  //
  // Each running timer has the time its next tick is due. A frame runs every
  // tick that is due, in the order they fell due across the timers, and
  // reads the core's timers again after each one, so the animations keep the
  // desktop's pace however the frames come: a slow frame makes up its ticks
  // at once rather than stretching the animation. A timer whose start count
  // changed is restarted, its first tick one full interval later, as the
  // desktop's timers are. While the page is hidden the clock stands still.

  const timers = [];
  let hiddenSince = null;

  function initTimers() {
    for (let t = 1; t <= core.timerCount(); ++t)
      timers[t] = { interval: core.timerInterval(t), starts: core.timerStarts(t), due: null, animation: null };
  }

  // Brings the page's timers in line with the core's; `at` is the moment of
  // the call that may have started or stopped them.
  function syncTimers(at) {
    for (let t = 1; t < timers.length; ++t) {
      const timer = timers[t];
      const running = core.timerRunning(t) === 1;
      const starts = core.timerStarts(t);
      if (!running) {
        if (timer.animation) finishAnimation(timer);
        timer.due = null;
      } else if (timer.due === null || starts !== timer.starts) {
        if (timer.animation) finishAnimation(timer);
        timer.due = at + timer.interval;
        if (t !== creatureTimer)
          timer.animation = { timer: t, interval: timer.interval, startedAt: at, wallStart: performance.now(), ticks: 0, lastDue: null, hiddenMs: 0 };
      }
      timer.starts = starts;
    }
  }

  function finishAnimation(timer) {
    const a = timer.animation;
    timer.animation = null;
    a.wallEnd = performance.now();
    a.virtualMs = a.lastDue === null ? 0 : a.lastDue - a.startedAt;
    a.wallMs = a.wallEnd - a.wallStart - a.hiddenMs;
    metrics.animations.push(a);
  }

  function nextDue(limit) {
    let next = 0;
    let due = Infinity;
    for (let t = 1; t < timers.length; ++t) {
      const d = timers[t].due;
      if (d !== null && d <= limit && d < due) {
        due = d;
        next = t;
      }
    }
    return next;
  }

  function runDueTicks(now) {
    let ran = 0;
    // A bound far above any frame's share, against a clock gone wrong.
    for (let guard = 0; guard < 100000 && !ended; ++guard) {
      const t = nextDue(now);
      if (!t) break;
      const timer = timers[t];
      const due = timer.due;
      timer.due = due + timer.interval;
      if (timer.animation) {
        ++timer.animation.ticks;
        timer.animation.lastDue = due;
      }
      metrics.latestTickMs = Math.max(metrics.latestTickMs, now - due);
      core.tick(t);
      ++metrics.ticks;
      ++ran;
      afterCoreCall(due);
    }
    return ran;
  }

  function pauseClock() {
    if (hiddenSince === null) hiddenSince = performance.now();
  }

  function resumeClock() {
    if (hiddenSince === null) return;
    const away = performance.now() - hiddenSince;
    hiddenSince = null;
    metrics.hiddenMs += away;
    for (let t = 1; t < timers.length; ++t) {
      if (timers[t].due !== null) timers[t].due += away;
      const a = timers[t].animation;
      if (a) {
        a.startedAt += away;
        if (a.lastDue !== null) a.lastDue += away;
        a.hiddenMs += away;
      }
    }
    schedule();
  }

  // Frames are asked for only while a tick is due within a frame or two;
  // between the creature's ticks the page sleeps on a plain timeout, so that
  // a page left open between lessons costs next to nothing.
  let frameAsked = false;
  let sleeper = null;

  function schedule() {
    if (ended || frameAsked || hiddenSince !== null) return;
    let due = Infinity;
    for (let t = 1; t < timers.length; ++t) if (timers[t].due !== null) due = Math.min(due, timers[t].due);
    if (due === Infinity) return; // the next call into the core schedules again
    const wait = due - performance.now();
    if (sleeper !== null) clearTimeout(sleeper);
    sleeper = null;
    if (wait > 50) {
      sleeper = setTimeout(() => {
        sleeper = null;
        schedule();
      }, wait - 25);
    } else {
      frameAsked = true;
      requestAnimationFrame(frame);
    }
  }

  function frame() {
    frameAsked = false;
    if (ended) return;
    if (hiddenSince === null) {
      const ran = runDueTicks(performance.now());
      if (ran) ++metrics.framesWithTicks;
    }
    syncView(true);
    schedule();
  }

  // --- Sound -----------------------------------------------------------------
  //
  // The WAV files are fetched with the page and decoded once, when sound is
  // first switched on (a device may only start sound on a tap or a click);
  // one plays at a time, a new sound replacing the one playing.

  const sound = { context: null, files: new Map(), buffers: new Map(), playing: null };

  function fetchSounds() {
    for (const name of self.strativaSounds || []) {
      const bytes = localFile(name);
      sound.files.set(
        name,
        bytes ? Promise.resolve(bytes.buffer) : fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null),
      );
    }
  }

  function audioContext() {
    if (!sound.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      sound.context = new Context();
      for (const [name, bytes] of sound.files) {
        sound.buffers.set(
          name,
          bytes.then((data) => (data ? decode(sound.context, data) : null)).catch(() => null),
        );
      }
    }
    if (sound.context.state === "suspended") sound.context.resume().catch(() => {});
    return sound.context;
  }

  function decode(context, data) {
    return new Promise((resolve) => context.decodeAudioData(data, resolve, () => resolve(null)));
  }

  // Plays the file; the promise settles when it has been heard (or at once
  // when it cannot be played). A failed sound changes nothing else.
  function playSound(name, wait) {
    const record = { file: name, wait, at: performance.now(), played: false };
    metrics.sounds.push(record);
    const context = audioContext();
    const buffer = sound.buffers.get(name);
    if (!context || !buffer) return Promise.resolve();
    return buffer.then((decoded) => {
      if (!decoded) return;
      if (sound.playing) {
        try {
          sound.playing.stop();
        } catch (e) {
          // already ended
        }
      }
      const source = context.createBufferSource();
      source.buffer = decoded;
      source.connect(context.destination);
      sound.playing = source;
      record.played = true;
      return new Promise((resolve) => {
        const limit = Math.min(longestWaitMs, decoded.duration * 1000 + 250);
        const timeout = setTimeout(resolve, wait ? limit : 0);
        source.onended = () => {
          clearTimeout(timeout);
          if (sound.playing === source) sound.playing = null;
          resolve();
        };
        source.start();
      });
    });
  }

  // --- After every call into the core ----------------------------------------

  const cautionQueue = [];

  function afterCoreCall(at) {
    syncTimers(at);
    while (core.soundCount() > 0) {
      const name = core.takeSound();
      const wait = core.takenSoundWaits() === 1;
      if (wait) waitingSound = playSound(name, true);
      else playSound(name, false);
    }
    while (core.cautionCount() > 0) {
      const message = core.takeCaution();
      metrics.cautions.push(message);
      cautionQueue.push(message);
    }
    if (cautionQueue.length && !$("caution").open) showCaution();
  }
  let waitingSound = null;

  // A caution of the page's own, in the same box as the core's.
  function pageCaution(message) {
    metrics.cautions.push(message);
    cautionQueue.push(message);
    if (!$("caution").open) showCaution();
  }

  // Runs a command of the pupil's, then brings the page in line.
  function command(action) {
    if (ended || !core) return;
    action();
    afterCoreCall(performance.now());
    syncView();
    schedule();
  }

  // --- The caution box -------------------------------------------------------

  function showCaution() {
    const box = $("caution");
    // Lines are separated by a carriage return alone.
    $("caution-text").textContent = cautionQueue.shift().replace(/\r\n?/g, "\n");
    box.showModal();
    $("caution-ok").focus();
    // The frame greyed the buttons before the box: they stay so while it is open.
    syncView();
  }

  function bindCaution() {
    const box = $("caution");
    $("caution-ok").addEventListener("click", () => box.close());
    box.addEventListener("close", () => {
      if (cautionQueue.length) showCaution();
      else syncView();
    });
  }

  // --- Mirroring the core into the page --------------------------------------

  const view = {
    enabled: null,
    explanation: null,
    lines: [],
    soundOn: null,
    creatureLoads: -1,
    frames: [null, null],
    left: null,
    steps: -1,
    image: null,
    imageBuffer: null,
  };
  let focusPending = -1;

  function buttons() {
    const list = [];
    for (let i = 1; i <= buttonCount; ++i) list.push($("Command" + i));
    return list;
  }

  // After ticks alone only what an animation changes is read again: the list
  // of past events changes only by a command, never by a tick.
  function syncView(afterTicksOnly = false) {
    if (!core) return;
    const enabled = core.buttonsEnabled() === 1 && !$("caution").open;
    const commandButtons = buttons();
    if (enabled !== view.enabled) {
      // While the buttons are greyed the focus waits on the picture.
      if (!enabled && commandButtons.includes(document.activeElement)) $("Picture1").focus({ preventScroll: true });
      for (const button of commandButtons) button.disabled = !enabled;
      view.enabled = enabled;
    }
    if (enabled && focusPending >= 0) {
      commandButtons[focusPending].focus({ preventScroll: true });
      focusPending = -1;
    }
    const explanation = core.explanation();
    if (explanation !== view.explanation) {
      $("Label1").textContent = explanation;
      view.explanation = explanation;
    }
    if (!afterTicksOnly || core.lineCount() !== $("List1").children.length) syncList();
    const soundOn = core.soundOn() === 1;
    if (soundOn !== view.soundOn) {
      $("NARU").setAttribute("aria-checked", String(soundOn));
      view.soundOn = soundOn;
    }
    const steps = core.stepCount();
    if (steps !== view.steps || enabled !== view.describedEnabled) {
      $("Picture1-description").textContent = core.started() ? core.description() : "";
      view.steps = steps;
      view.describedEnabled = enabled;
    }
    syncPicture();
    syncCreature();
    syncExercise();
  }

  function syncList() {
    const list = $("List1");
    const count = core.lineCount();
    while (list.children.length > count) list.lastElementChild.remove();
    if (currentLine >= count) currentLine = -1;
    for (let i = 0; i < count; ++i) {
      const line = core.line(i);
      if (i < list.children.length) {
        if (list.children[i].textContent !== line) list.children[i].textContent = line;
      } else {
        const item = document.createElement("li");
        item.setAttribute("role", "option");
        item.setAttribute("aria-selected", "false");
        item.textContent = line;
        list.append(item);
      }
    }
  }

  function syncPicture() {
    const changed = core.takeChanged();
    // A view of the core's memory, made again whenever that memory has grown.
    const heap = core.heap();
    if (!view.image || view.imageBuffer !== heap.buffer) {
      const bytes = new Uint8ClampedArray(heap.buffer, core.pixels(), pictureSize * pictureSize * 4);
      view.image = new ImageData(bytes, pictureSize, pictureSize);
      view.imageBuffer = heap.buffer;
      canvasContext.putImageData(view.image, 0, 0);
      return;
    }
    const [left, top, width, height] = new Int32Array(heap.buffer, changed, 4);
    if (width > 0 && height > 0) canvasContext.putImageData(view.image, 0, 0, left, top, width, height);
  }

  function syncCreature() {
    const loads = core.creatureLoads();
    const images = [$("Image1"), $("Image2")];
    if (loads !== view.creatureLoads) {
      view.creatureLoads = loads;
      const name = core.creatureName();
      for (let f = 0; f < 2; ++f) {
        const file = core.frameFile(f + 1);
        if (file) images[f].src = encodeURIComponent(file);
        else images[f].removeAttribute("src");
        images[f].alt = name;
      }
    }
    const left = core.creatureLeft();
    if (left !== view.left) {
      for (const image of images) {
        image.style.left = left + "px";
        image.style.top = core.creatureTop() + "px";
      }
      view.left = left;
    }
    for (let f = 0; f < 2; ++f) {
      const visible = core.frameVisible(f + 1) === 1;
      if (visible !== view.frames[f]) {
        images[f].hidden = !visible;
        view.frames[f] = visible;
      }
    }
  }

  // --- The exercises (もんだい) -----------------------------------------------
  //
  // The exercise library in the core reads the file, generates a practice
  // exercise, compares the lesson with the target after each finished step
  // and writes the lesson's events as a file; the page hands it the bytes
  // and shows what it decides, in the 「もんだい」 window beside Form1.

  const exerciseUrlParameter = "exercise";
  const exerciseFileType = "application/x-strativa-exercise";
  let making = false;

  // Hands bytes and a name to the core, for the call that reads them.
  function handIn(bytes, name) {
    const nameBytes = new TextEncoder().encode(name);
    const namePointer = core.inputName(nameBytes.length);
    core.heap().set(nameBytes, namePointer);
    const pointer = core.input(bytes.length);
    core.heap().set(bytes, pointer);
  }

  function openExerciseBytes(bytes, name) {
    let opened = 0;
    command(() => {
      handIn(bytes, name);
      opened = core.openExercise();
    });
    if (opened) exerciseBegun();
  }

  // As after START, the focus goes to the first button.
  function exerciseBegun() {
    showExercise();
    focusPending = 0;
    syncView();
  }

  // A file the page could not read: the desktop's words for an unreadable
  // file, with the reason in brackets.
  function exerciseUnreadable(name, reason) {
    command(() => {
      handIn(new TextEncoder().encode(reason), name);
      core.exerciseUnreadable();
    });
  }

  // 「もんだいをひらく…」: the file chosen on the device. Nothing larger than
  // the core reads at all is read here either.
  async function openChosenFile(file) {
    const limit = core.largestExerciseFile();
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    } catch (e) {
      exerciseUnreadable(file.name, "ファイルを読めませんでした");
      return;
    }
    openExerciseBytes(bytes, file.name);
  }

  // index.html?exercise=URL: a file of the same site only, so that a link
  // cannot make the page fetch from anywhere else.
  function refuseOtherSite(given) {
    pageCaution(`「${given}」はほかのサイトのファイルなので開けません。\nこのページと同じサイトにあるもんだいのファイルだけを開けます。`);
  }

  async function openExerciseUrl(given) {
    let url = null;
    try {
      url = new URL(given, location.href);
    } catch (e) {
      url = null;
    }
    const name = url ? decodeURIComponent(url.pathname.split("/").pop() || url.href) : given;
    if (location.protocol === "file:") {
      pageCaution(`「${name}」を開けません。\nファイルから開いたページでは、「もんだいをひらく…」でもんだいのファイルをえらんでください。`);
      return;
    }
    if (!url || url.origin !== location.origin) {
      refuseOtherSite(given);
      return;
    }
    const limit = core.largestExerciseFile();
    let bytes;
    try {
      const response = await fetch(url.href, { credentials: "same-origin", cache: "no-cache" });
      if (new URL(response.url || url.href).origin !== location.origin) {
        refuseOtherSite(given);
        return;
      }
      if (!response.ok) {
        const reason = response.status === 404 ? "サーバーにそのファイルがありません" : "サーバーの答え";
        exerciseUnreadable(name, `${reason}：${response.status}${response.statusText ? " " + response.statusText : ""}`);
        return;
      }
      const length = Number(response.headers.get("Content-Length"));
      bytes = length > limit ? new Uint8Array(limit + 1) : new Uint8Array(await response.arrayBuffer());
    } catch (e) {
      exerciseUnreadable(name, "ネットワークにつながりませんでした");
      return;
    }
    openExerciseBytes(bytes.subarray(0, limit + 1), name);
  }

  function nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }

  // A practice exercise of the level, drawn from a seed below 2^53 (which a
  // file keeps exactly), made on the page's one thread: the page says so
  // first, since the lesson stands still meanwhile. A second choice while
  // one is being made is ignored.
  async function openPractice(level) {
    if (making || ended || !core) return;
    making = true;
    const [high, low] = crypto.getRandomValues(new Uint32Array(2));
    const seedHigh = high & 0x1fffff;
    $("making").hidden = false;
    document.body.classList.add("busy");
    await nextFrame();
    let opened = 0;
    const began = performance.now();
    command(() => {
      opened = core.practice(level, seedHigh, low);
    });
    metrics.practices.push({ level, seed: seedHigh * 2 ** 32 + low, ms: performance.now() - began, opened: opened === 1 });
    $("making").hidden = true;
    document.body.classList.remove("busy");
    making = false;
    if (opened) exerciseBegun();
  }

  // 「いまのできごとをほぞん…」: the lesson's events as a file, handed to the
  // browser as a download; the page stores nothing else.
  function saveLesson() {
    let length = 0;
    command(() => {
      length = core.lessonFile();
    });
    if (!length) return;
    const pointer = core.file();
    const bytes = core.heap().slice(pointer, pointer + length);
    const name = core.lessonFileName();
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: exerciseFileType }));
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    metrics.downloads.push({ name, length });
  }

  function picturePixels(pointer) {
    return new ImageData(new Uint8ClampedArray(core.heap().slice(pointer, pointer + pictureSize * pictureSize * 4)), pictureSize, pictureSize);
  }

  // A new exercise has begun: its target, its count, no verdict yet.
  function showExercise() {
    const panel = $("exerciseWindow");
    $("heading").textContent = core.exerciseTitle();
    $("target-picture").getContext("2d", { alpha: false }).putImageData(picturePixels(core.exerciseTarget()), 0, 0);
    $("answer").hidden = true;
    $("answer").textContent = "";
    $("showAnswer").disabled = false;
    panel.hidden = false;
    showComparison();
    scaleToScreen();
  }

  function showComparison() {
    $("eventCount").textContent = core.exerciseCountText();
    const verdict = core.exerciseVerdict();
    $("status").textContent = core.exerciseStatusText();
    $("status").classList.toggle("differs", verdict === 2);
    const box = new Int32Array(core.heap().buffer, core.exerciseDifference(), 4);
    drawOutline(verdict === 2 && box[2] > 0 ? [...box] : null);
  }

  // White and black dashes one pixel outside the differing area, as the
  // desktop draws them: a white line, then black dashes of 4 pixels with
  // gaps of 2 over it, clockwise from the top left corner. Canvas pixels of
  // the outline canvas are those of the picture moved by its border.
  function drawOutline(box) {
    const canvas = $("target-outline");
    const context = canvas.getContext("2d");
    context.clearRect(0, 0, canvas.width, canvas.height);
    if (!box) return;
    const [left, top, width, height] = box;
    const x0 = left;
    const y0 = top;
    const x1 = left + width + 1;
    const y1 = top + height + 1;
    const path = [];
    for (let x = x0; x < x1; ++x) path.push([x, y0]);
    for (let y = y0; y < y1; ++y) path.push([x1, y]);
    for (let x = x1; x > x0; --x) path.push([x, y1]);
    for (let y = y1; y > y0; --y) path.push([x0, y]);
    path.forEach(([x, y], k) => {
      context.fillStyle = k % 6 < 4 ? "#000" : "#fff";
      context.fillRect(x, y, 1, 1);
    });
  }

  // After every call into the core and every frame: once the lesson rests
  // at a step not compared yet, the session compares it.
  function syncExercise() {
    if (!core.exerciseActive() || core.exerciseObserve() !== 1) return;
    const verdict = core.exerciseVerdict();
    metrics.comparisons.push({ verdict, steps: core.stepCount(), stepsBack: core.exerciseStepsBack() });
    showComparison();
    if (verdict === 1) {
      afterCoreCall(performance.now()); // the chime
      showSolved();
    }
  }

  let focusBeforeBox = null;

  function showModalBox(box, focus) {
    focusBeforeBox = document.activeElement;
    box.showModal();
    focus.focus();
  }

  function returnFocus() {
    const back = focusBeforeBox;
    focusBeforeBox = null;
    if (back && back.isConnected && !back.disabled) back.focus({ preventScroll: true });
  }

  function showSolved() {
    $("solved-text").textContent = core.exerciseSolvedText();
    if (!$("solved").open) showModalBox($("solved"), $("solved-ok"));
  }

  // 「こたえを見る」 asks first; いいえ is the default, as on the desktop.
  function askForAnswer() {
    if (!core.exerciseActive()) return;
    showModalBox($("confirm"), $("confirm-no"));
  }

  function revealAnswer() {
    $("answer").textContent = core.exerciseAnswer();
    $("answer").hidden = false;
    $("showAnswer").disabled = true;
    scaleToScreen();
  }

  // Closing the 「もんだい」 window ends the exercise; the lesson goes on.
  function endExercise() {
    core.exerciseEnd();
    $("exerciseWindow").hidden = true;
    drawOutline(null);
    scaleToScreen();
  }

  function bindExercise() {
    const input = $("exercise-file");
    input.addEventListener("change", () => {
      const file = input.files && input.files[0];
      input.value = "";
      if (file) openChosenFile(file);
    });
    $("exercise-close").addEventListener("click", endExercise);
    $("showAnswer").addEventListener("click", askForAnswer);
    $("confirm-yes").addEventListener("click", () => {
      $("confirm").close();
      revealAnswer();
    });
    $("confirm-no").addEventListener("click", () => $("confirm").close());
    $("confirm").addEventListener("close", returnFocus);
    $("solved-ok").addEventListener("click", () => $("solved").close());
    $("solved").addEventListener("close", returnFocus);
  }

  // --- A look back at a past step --------------------------------------------
  //
  // A double click or Enter on a line of the list shows that step's picture,
  // as kept by the core, in a small box; the lesson is not touched.

  let currentLine = -1;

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
    if (!item || core.stepPicture(index + 1) !== 1) return;
    $("lookBack-picture").getContext("2d", { alpha: false }).putImageData(picturePixels(core.stepPixels()), 0, 0);
    $("lookBack-title").textContent = item.textContent.trim();
    const box = $("lookBackWindow");
    const firstShow = box.hidden;
    box.hidden = false;
    if (firstShow) placeBeside(box);
    raise(box);
  }

  // Beside everything the stage shows when the window has room for it, else
  // below Form1 (and below the 「もんだい」 window when that is below it).
  function placeBeside(box) {
    if (box.dataset.placed) return;
    const stage = $("stage");
    const zoom = Number(stage.style.zoom) || 1;
    const right = stage.offsetWidth + 8;
    const stageLeft = stage.getBoundingClientRect().left;
    if (stageLeft + (right + box.offsetWidth) * zoom <= window.innerWidth) {
      place(box, right, 8);
    } else {
      const panel = $("exerciseWindow");
      let top = $("Form1").offsetTop + $("Form1").offsetHeight + 8;
      if (!panel.hidden && !stage.classList.contains("beside")) top = panel.offsetTop + panel.offsetHeight + 8;
      place(box, 0, top);
    }
  }

  function bindList() {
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
  }

  // --- Menus -----------------------------------------------------------------

  function closeMenus() {
    for (const menu of document.querySelectorAll(".menu.open")) {
      menu.classList.remove("open");
      menu.querySelector(".menu-title").setAttribute("aria-expanded", "false");
    }
  }

  function openMenu(menu, focusFirst) {
    closeMenus();
    menu.classList.add("open");
    const title = menu.querySelector(".menu-title");
    title.setAttribute("aria-expanded", "true");
    if (focusFirst) menu.querySelector(".menu-items button").focus();
    else title.focus();
  }

  function bindMenus() {
    const menus = [...document.querySelectorAll(".menu")];
    for (const menu of menus) {
      const title = menu.querySelector(".menu-title");
      title.addEventListener("click", () => {
        if (menu.classList.contains("open")) closeMenus();
        else openMenu(menu, false);
      });
      // Moving the mouse along an open menu bar opens the menu under it; a
      // tap is left to the click that follows it.
      title.addEventListener("pointerenter", (event) => {
        if (event.pointerType !== "mouse") return;
        if (document.querySelector(".menu.open") && !menu.classList.contains("open")) openMenu(menu, false);
      });
      menu.addEventListener("keydown", (event) => {
        const items = [...menu.querySelectorAll(".menu-items button")];
        const index = items.indexOf(document.activeElement);
        const here = menus.indexOf(menu);
        if (event.key === "ArrowDown") {
          if (!menu.classList.contains("open")) openMenu(menu, true);
          else items[(index + 1) % items.length].focus();
        } else if (event.key === "ArrowUp") {
          items[(index - 1 + items.length) % items.length].focus();
        } else if (event.key === "ArrowRight") {
          openMenu(menus[(here + 1) % menus.length], true);
        } else if (event.key === "ArrowLeft") {
          openMenu(menus[(here - 1 + menus.length) % menus.length], true);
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
      focusPending = 0;
      command(() => core.start());
    });
    item("EXIT", exitProgram);
    item("YOUGO", () => chooseHelp(termsHelp));
    item("SOUSA", () => chooseHelp(operationHelp));
    item("VER", showVersionBox);
    item("NARU", () => {
      // The tap that switches sound on is the one that may start it.
      audioContext();
      command(() => core.toggleSound());
    });
    item("HIRAKU", () => $("exercise-file").click());
    for (let level = 1; level <= 3; ++level) item("RENSHU" + level, () => openPractice(level));
    item("HOZON", saveLesson);
  }

  // --- EXIT ------------------------------------------------------------------

  function exitProgram() {
    if (ended || !core) return;
    waitingSound = null;
    core.exit();
    afterCoreCall(performance.now());
    ended = true;
    const heard = waitingSound || Promise.resolve();
    heard.then(() => {
      $("stage").hidden = true;
      $("ended").hidden = false;
      $("again").focus();
    });
  }

  // --- The version box, the help prompt and the help pages -------------------

  function place(box, left, top) {
    if (!box.dataset.placed) {
      box.style.left = left + "px";
      box.style.top = top + "px";
      box.dataset.placed = "1";
    }
  }

  function showVersionBox() {
    const box = $("Form2");
    place(box, 123, 106);
    box.hidden = false;
    raise(box);
    $("Form2-Command1").focus();
  }

  let helpFile = null;

  function chooseHelp(help) {
    helpFile = help.file;
    const prompt = $("Form3");
    $("Form3-caption").textContent = help.caption;
    place(prompt, 123, 170);
    prompt.hidden = false;
    raise(prompt);
    prompt.focus();
  }

  let topmost = 10;
  function raise(box) {
    box.style.zIndex = String(++topmost);
  }

  // The help viewer keeps its own history, so that back and forward work on
  // the topics of a page as well as between the pages.
  const help = { history: [], index: -1 };

  function openHelp() {
    if (!helpFile) return;
    const viewer = $("helpViewer");
    place(viewer, 20, 36);
    viewer.hidden = false;
    raise(viewer);
    goHelp(new URL(helpFile, location.href).href, true);
  }

  function goHelp(url, remember) {
    if (remember) {
      help.history.splice(help.index + 1);
      help.history.push(url);
      help.index = help.history.length - 1;
    }
    $("help-back").disabled = help.index <= 0;
    $("help-forward").disabled = help.index >= help.history.length - 1;
    const frameWindow = $("help-page").contentWindow;
    try {
      const shown = frameWindow.location.href;
      if (shown.split("#")[0] === url.split("#")[0] && !url.includes("#")) frameWindow.scrollTo(0, 0);
      frameWindow.location.replace(url);
    } catch (e) {
      $("help-page").src = url;
    }
  }

  function bindHelpPage() {
    const frame = $("help-page");
    frame.addEventListener("load", () => {
      let page;
      try {
        page = frame.contentDocument;
        if (!page || frame.contentWindow.location.href === "about:blank") return;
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
      page.addEventListener("keydown", onKeyDown, true);
    });
    // A page opened from a file is closed to the viewer: it tells what was
    // followed or pressed in it (help-links.js). Only the viewer's own frame
    // is heard, and only a link to a help page of this folder is followed.
    window.addEventListener("message", (event) => {
      const told = event.data && event.data.strativaHelp;
      if (event.source !== frame.contentWindow || !told || typeof told !== "object") return;
      if (typeof told.title === "string") $("help-title").textContent = told.title || "説明";
      if (typeof told.link === "string") {
        const target = new URL(told.link, location.href);
        const folder = new URL(".", location.href);
        const name = target.pathname.slice(folder.pathname.length);
        if (target.protocol === folder.protocol && target.host === folder.host &&
            target.pathname.startsWith(folder.pathname) && /^[A-Za-z]+\.html$/.test(name))
          goHelp(target.href, true);
      }
      if (told.key === "F1" || told.key === "F10")
        onKeyDown({ key: told.key, repeat: Boolean(told.repeat), preventDefault() {} });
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
  }

  // F1 anywhere opens the help chosen last; in the prompt it also hides it.
  function onKeyDown(event) {
    if (event.key === "F1") {
      event.preventDefault();
      if (!event.repeat) openHelp();
      if ($("Form3").contains(document.activeElement)) $("Form3").hidden = true;
    } else if (event.key === "F10") {
      event.preventDefault();
      openMenu(document.querySelector(".menu"), true);
    }
  }

  function bindBoxes() {
    $("Form2-Command1").addEventListener("click", () => {
      $("Form2").hidden = true;
    });
    for (const box of document.querySelectorAll(".box.floating")) {
      box.querySelector(".close").addEventListener("click", () => {
        box.hidden = true;
      });
      box.addEventListener("pointerdown", () => raise(box));
      dragByCaption(box);
    }
  }

  function dragByCaption(box) {
    const caption = box.querySelector(".caption");
    caption.addEventListener("pointerdown", (event) => {
      if (event.target.closest("button")) return;
      const zoom = Number($("stage").style.zoom) || 1;
      const startX = event.clientX;
      const startY = event.clientY;
      const left = box.offsetLeft;
      const top = box.offsetTop;
      caption.setPointerCapture(event.pointerId);
      const move = (e) => {
        box.style.left = left + (e.clientX - startX) / zoom + "px";
        box.style.top = Math.max(0, top + (e.clientY - startY) / zoom) + "px";
      };
      const up = () => {
        caption.removeEventListener("pointermove", move);
        caption.removeEventListener("pointerup", up);
      };
      caption.addEventListener("pointermove", move);
      caption.addEventListener("pointerup", up);
    });
  }

  // --- The page as a whole ---------------------------------------------------

  // Whole-number scales only, so that every pixel of the picture stays square
  // and sharp; 1 on a screen too small for 2.
  // With the 「もんだい」 window open, it goes beside Form1 when the window is
  // wide enough for both at the larger scale, and below Form1 otherwise.
  function scaleToScreen() {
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
  }

  function bindButtons() {
    buttons().forEach((button, i) =>
      button.addEventListener("click", () => {
        focusPending = i;
        command(() => core.press(i + 1));
      }),
    );
    // Enter held down presses once, as on the desktop: its repeats would
    // press again, or close the caution box the press just opened.
    for (const button of [...buttons(), $("caution-ok")]) {
      button.addEventListener("keydown", (event) => {
        if (event.repeat && (event.key === "Enter" || event.key === " ")) event.preventDefault();
      });
    }
  }

  function showFault(message) {
    ended = true;
    const fault = document.createElement("div");
    fault.className = "page-fault";
    fault.setAttribute("role", "alert");
    fault.textContent = message;
    document.body.prepend(fault);
  }

  // A page opened from a file (a USB stick) can fetch nothing: it has the
  // module and the sounds from local-files.js, which the build writes.
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = reject;
      document.head.append(script);
    });
  }

  function localFile(name) {
    const text = self.strativaLocalFiles && self.strativaLocalFiles[name];
    if (!text) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  let canvasContext = null;

  async function main() {
    canvasContext = $("surface").getContext("2d", { alpha: false });
    const description = document.createElement("div");
    description.id = "Picture1-description";
    description.hidden = true;
    $("Picture1").append(description);
    $("Picture1").setAttribute("aria-describedby", description.id);
    scaleToScreen();
    window.addEventListener("resize", scaleToScreen);
    if (location.protocol === "file:") await loadScript("local-files.js").catch(() => {});
    fetchSounds();
    let module;
    try {
      const options = {
        locateFile: (name) => name,
        onAbort: () => showFault("Strativa が止まりました。ページを読み込み直して下さい。"),
      };
      const wasm = localFile("strativa-core.wasm");
      if (wasm) options.wasmBinary = wasm;
      module = await createStrativaCore(options);
    } catch (e) {
      showFault("Strativa を読み込めませんでした。ページを読み込み直して下さい。");
      throw e;
    }
    core = wrapCore(module);
    core.create();
    buttonCount = core.buttonCount();
    pictureSize = core.pictureSize();
    buttons().forEach((button, i) => {
      button.textContent = core.caption(i + 1);
    });
    initTimers();
    bindButtons();
    bindMenus();
    bindCaution();
    bindBoxes();
    bindHelpPage();
    bindExercise();
    bindList();
    $("again").addEventListener("click", () => location.reload());
    document.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("visibilitychange", () => (document.hidden ? pauseClock() : resumeClock()));
    if (document.hidden) pauseClock();
    syncView();
    metrics.readyMs = performance.now();
    document.documentElement.dataset.ready = "1";
    schedule();
    const given = new URLSearchParams(location.search).get(exerciseUrlParameter);
    if (given !== null) openExerciseUrl(given);
    if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {});
  }

  window.strativaPage = { metrics, get core() { return core; }, get timers() { return timers; } };
  main();
})();
