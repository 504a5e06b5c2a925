// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web shell of Strativa: Form1 and its boxes over the core built to
// WebAssembly. Like the desktop window it forwards every click and tick to
// the simulation and then mirrors what the simulation holds into the page;
// it decides nothing about geology.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const buttonCount = 9;
  const pictureSize = 357;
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
    syncView();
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

  function syncView() {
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
    syncList();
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
  }

  function syncList() {
    const list = $("List1");
    const count = core.lineCount();
    while (list.children.length > count) list.lastElementChild.remove();
    for (let i = 0; i < count; ++i) {
      const line = core.line(i);
      if (i < list.children.length) {
        if (list.children[i].textContent !== line) list.children[i].textContent = line;
      } else {
        const item = document.createElement("li");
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
  function scaleToScreen() {
    const stage = $("stage");
    const width = 640 + 16;
    const height = $("Form1").offsetHeight + 16;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / width, window.innerHeight / height)));
    stage.style.zoom = String(scale);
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
    buttons().forEach((button, i) => {
      button.textContent = core.caption(i + 1);
    });
    initTimers();
    bindButtons();
    bindMenus();
    bindCaution();
    bindBoxes();
    bindHelpPage();
    $("again").addEventListener("click", () => location.reload());
    document.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("visibilitychange", () => (document.hidden ? pauseClock() : resumeClock()));
    if (document.hidden) pauseClock();
    syncView();
    metrics.readyMs = performance.now();
    document.documentElement.dataset.ready = "1";
    schedule();
    if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {});
  }

  window.strativaPage = { metrics, get core() { return core; }, get timers() { return timers; } };
  main();
})();
