// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web shell of Strativa: Form1 and its boxes over the core built to
// WebAssembly. Like the desktop window it forwards every click to the
// simulation, hands the core's clock the time and then shows what the core
// says changed; it decides nothing about geology.
//
// The shell is a few classic scripts run in order (index.html), each one
// concern, sharing this namespace: a page opened from a file refuses module
// scripts, and these need no bundler. The build joins them, in that order,
// into one file the page fetches at once; so each keeps "use strict" inside
// its own function, where joining cannot spread it. The last one,
// strativa.js, starts the page and takes the namespace off the window again.
(() => {
  "use strict";

  const S = (self.StrativaShell = {});
  S.$ = (id) => document.getElementById(id);

  // The core's, once it is loaded.
  S.core = null;
  S.buttonCount = 0;
  S.pictureSize = 0;
  // After EXIT, or when the core stopped: nothing more is forwarded.
  S.ended = false;
  // The button that gets the focus back once the buttons are enabled.
  S.focusPending = -1;

  S.wrapCore = (module) => {
    const call = (name) => module["_strativa_" + name];
    const text = (name) => (...args) => module.UTF8ToString(call(name)(...args));
    const number = (name) => call(name);
    return {
      create: number("create"),
      start: number("start"),
      press: number("press"),
      advance: number("advance"),
      follow: number("follow"),
      pauseClock: number("pause_clock"),
      resumeClock: number("resume_clock"),
      takeViewChanges: number("take_view_changes"),
      toggleSound: number("toggle_sound"),
      exit: number("exit"),
      pixels: number("pixels"),
      pictureSize: number("picture_size"),
      buttonCount: number("button_count"),
      line: text("line"),
      explanation: text("explanation"),
      description: text("description"),
      caption: text("caption"),
      creatureName: text("creature_name"),
      frameFile: text("frame_file"),
      takeCaution: text("take_caution"),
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
      exerciseTarget: number("exercise_target"),
      exerciseTargetName: text("exercise_target_name"),
      exerciseTargetDescription: text("exercise_target_description"),
      exerciseObserve: number("exercise_observe"),
      exerciseVerdict: number("exercise_verdict"),
      exerciseDifference: number("exercise_difference"),
      exerciseCountText: text("exercise_count_text"),
      exerciseStatusText: text("exercise_status_text"),
      exerciseSolvedText: text("exercise_solved_text"),
      exerciseAnswer: text("exercise_answer"),
      exerciseRevealQuestion: text("exercise_reveal_question"),
      exerciseEndQuestion: text("exercise_end_question"),
      lessonFile: number("lesson_file"),
      file: number("file"),
      lessonFileName: text("lesson_file_name"),
      openLink: number("open_link"),
      exerciseAnswerRevealed: number("exercise_answer_revealed"),
      pupilName: text("pupil_name"),
      answerFile: number("answer_file"),
      answerFileName: text("answer_file_name"),
      stepPicture: number("step_picture"),
      stepPixels: number("step_pixels"),
      heap: () => module.HEAPU8,
    };
  };

  // Found once the core has said how many there are, then kept: every
  // frame asks for them.
  let buttonList = null;
  S.buttons = () => {
    if (buttonList) return buttonList;
    const list = [];
    for (let i = 1; i <= S.buttonCount; ++i) list.push(S.$("Command" + i));
    if (S.buttonCount > 0) buttonList = list;
    return list;
  };

  // A whole picture of the core's, R, G, B, A bytes at `pointer`.
  S.picturePixels = (pointer) => {
    const size = S.pictureSize;
    return new ImageData(new Uint8ClampedArray(S.core.heap().slice(pointer, pointer + size * size * 4)), size, size);
  };

  // A page opened from a file (a USB stick) can fetch nothing: it has the
  // module and the sounds from local-files.js, which the build writes.
  S.loadScript = (src) =>
    new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = reject;
      document.head.append(script);
    });

  S.localFile = (name) => {
    const text = self.strativaLocalFiles && self.strativaLocalFiles[name];
    if (!text) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
})();
