// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercises (もんだい). The exercise library in the core reads the file
// or the link, generates a practice exercise, compares the lesson with the
// target after each finished step, keeps the pupil's attempt and writes the
// lesson's events or the answer as a file; the page hands it the bytes and
// shows what it decides, in the 「もんだい」 window beside Form1.
(() => {
  "use strict";

  const S = self.StrativaShell;
  const $ = S.$;
  S.exerciseUrlParameter = "exercise";
  const exerciseFileType = "application/x-strativa-exercise";
  let making = false;

  // Hands bytes and a name to the core, for the call that reads them.
  function handIn(bytes, name) {
    const nameBytes = new TextEncoder().encode(name);
    const namePointer = S.core.inputName(nameBytes.length);
    S.core.heap().set(nameBytes, namePointer);
    const pointer = S.core.input(bytes.length);
    S.core.heap().set(bytes, pointer);
  }

  function openExerciseBytes(bytes, name) {
    let opened = 0;
    S.command(() => {
      handIn(bytes, name);
      opened = S.core.openExercise();
    });
    if (opened) exerciseBegun();
  }

  // As after START, the focus goes to the first button.
  function exerciseBegun() {
    showNewExercise();
    S.focusPending = 0;
    S.showChanges();
  }

  // A file the page could not read: the desktop's words for an unreadable
  // file, with the reason in brackets.
  function exerciseUnreadable(name, reason) {
    S.command(() => {
      handIn(new TextEncoder().encode(reason), name);
      S.core.exerciseUnreadable();
    });
  }

  // 「もんだいをひらく…」: the file chosen on the device. Nothing larger than
  // the core reads at all is read here either.
  async function openChosenFile(file) {
    const limit = S.core.largestExerciseFile();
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
    S.pageCaution(`「${given}」はほかのサイトのファイルなので開けません。\nこのページと同じサイトにあるもんだいのファイルだけを開けます。`);
  }

  // The name a link's file is shown by; a name that is not valid percent
  // encoding is shown as it was written.
  function fileNameOf(url) {
    const last = url.pathname.split("/").pop() || url.href;
    try {
      return decodeURIComponent(last);
    } catch (e) {
      return last;
    }
  }

  // At most `limit` + 1 bytes of the answer, however long the server goes on
  // sending (with or without a length), so that a huge file is refused
  // without being held in memory first.
  async function readAtMost(response, limit) {
    const length = Number(response.headers.get("Content-Length"));
    if (length > limit || !response.body) {
      if (response.body) response.body.cancel().catch(() => {});
      return length > limit ? new Uint8Array(limit + 1) : new Uint8Array(await response.arrayBuffer());
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(limit + 1);
    let kept = 0;
    while (kept <= limit) {
      const { done, value } = await reader.read();
      if (done) return bytes.subarray(0, kept);
      const taken = Math.min(value.length, limit + 1 - kept);
      bytes.set(value.subarray(0, taken), kept);
      kept += taken;
    }
    reader.cancel().catch(() => {});
    return bytes;
  }

  S.openExerciseUrl = async (given) => {
    let url = null;
    try {
      url = new URL(given, location.href);
    } catch (e) {
      url = null;
    }
    const name = url ? fileNameOf(url) : given;
    if (location.protocol === "file:") {
      S.pageCaution(`「${name}」を開けません。\nファイルから開いたページでは、「もんだいをひらく…」でもんだいのファイルをえらんでください。`);
      return;
    }
    if (!url || url.origin !== location.origin) {
      refuseOtherSite(given);
      return;
    }
    const limit = S.core.largestExerciseFile();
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
      bytes = await readAtMost(response, limit);
    } catch (e) {
      exerciseUnreadable(name, "ネットワークにつながりませんでした");
      return;
    }
    openExerciseBytes(bytes.subarray(0, limit + 1), name);
  };

  function nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }

  // A practice exercise of the level, drawn from a seed below 2^53 (which a
  // file keeps exactly), made on the page's one thread: the page says so
  // first, since the lesson stands still meanwhile. A second choice while
  // one is being made is ignored.
  S.openPractice = async (level) => {
    if (making || S.ended || !S.core) return;
    making = true;
    const [high, low] = crypto.getRandomValues(new Uint32Array(2));
    const seedHigh = high & 0x1fffff;
    $("making").hidden = false;
    document.body.classList.add("busy");
    await nextFrame();
    let opened = 0;
    S.command(() => {
      opened = S.core.practice(level, seedHigh, low);
    });
    $("making").hidden = true;
    document.body.classList.remove("busy");
    making = false;
    if (opened) exerciseBegun();
  };

  // The file the core made, `length` bytes, handed to the browser as a
  // download of that name; the page stores nothing else.
  function download(length, name) {
    const pointer = S.core.file();
    const bytes = S.core.heap().slice(pointer, pointer + length);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: exerciseFileType }));
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // 「いまのできごとをほぞん…」: the lesson's events as an exercise file.
  S.saveLesson = () => {
    let length = 0;
    S.command(() => {
      length = S.core.lessonFile();
    });
    if (length) download(length, S.core.lessonFileName());
  };

  // index.html#e=…: the exercise a pupil page's QR code carries, read by the
  // core as a file is. The fragment never reaches a server, so the edition
  // kept on the device opens it offline.
  S.openExerciseLink = (fragment) => {
    let opened = 0;
    S.command(() => {
      handIn(new TextEncoder().encode(fragment), "");
      opened = S.core.openLink();
    });
    if (opened) exerciseBegun();
  };

  // 「こたえをほぞん…」: a name or 出席番号 first, which may stay empty; the
  // core offers the one typed last, kept in memory only.
  function askForName() {
    if (!S.core.exerciseActive()) return;
    $("pupilName").value = S.core.pupilName();
    showModalBox($("answerName"), $("pupilName"));
    $("pupilName").select();
  }

  // The attempt as it stands now, the page's time handed in for the time
  // spent, as an answer file named 「No07-名前.strativa」.
  function saveAnswer() {
    const name = $("pupilName").value;
    $("answerName").close();
    let length = 0;
    S.command(() => {
      handIn(new Uint8Array(0), name);
      length = S.core.answerFile(performance.now());
    });
    if (length) download(length, S.core.answerFileName());
  }

  // A new exercise has begun: its target, its count, no verdict yet.
  function showNewExercise() {
    const panel = $("exerciseWindow");
    $("heading").textContent = S.core.exerciseTitle();
    $("target-picture").getContext("2d", { alpha: false }).putImageData(S.picturePixels(S.core.exerciseTarget()), 0, 0);
    $("target").setAttribute("aria-label", S.core.exerciseTargetName());
    $("target-description").textContent = S.core.exerciseTargetDescription();
    $("answer").hidden = true;
    $("answer").textContent = "";
    $("showAnswer").disabled = false;
    panel.hidden = false;
    showComparison();
    S.scaleToScreen();
  }

  function showComparison() {
    $("eventCount").textContent = S.core.exerciseCountText();
    const verdict = S.core.exerciseVerdict();
    $("status").textContent = S.core.exerciseStatusText();
    $("status").classList.toggle("differs", verdict === 2);
    const box = new Int32Array(S.core.heap().buffer, S.core.exerciseDifference(), 4);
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
  S.showExercise = () => {
    // 0 too while no exercise is open.
    if (S.core.exerciseObserve() !== 1) return;
    const verdict = S.core.exerciseVerdict();
    showComparison();
    if (verdict === 1) {
      S.takeEffects(); // the chime
      showSolved();
    }
  };

  let focusBeforeBox = null;

  function showModalBox(box, focus) {
    focusBeforeBox = document.activeElement;
    box.showModal();
    focus.focus();
  }

  // Back where it was, or, when that went with the window the question
  // closed, where the focus was before it came into that window.
  function returnFocus() {
    const back = focusBeforeBox;
    focusBeforeBox = null;
    confirmed = null;
    S.focusBack(back);
  }

  function showSolved() {
    $("solved-text").textContent = S.core.exerciseSolvedText();
    if (!$("solved").open) showModalBox($("solved"), $("solved-ok"));
  }

  // What はい does in the question shown.
  let confirmed = null;

  // A question with はい and いいえ, いいえ the default, as on the desktop.
  function ask(question, yes) {
    if (!S.core.exerciseActive() || $("confirm").open) return;
    $("confirm-text").textContent = question;
    confirmed = yes;
    showModalBox($("confirm"), $("confirm-no"));
  }

  // 「こたえを見る」 asks first.
  function askForAnswer() {
    ask(S.core.exerciseRevealQuestion(), revealAnswer);
  }

  function revealAnswer() {
    $("answer").textContent = S.core.exerciseAnswer();
    $("answer").hidden = false;
    $("showAnswer").disabled = true;
    S.core.exerciseAnswerRevealed();
    S.scaleToScreen();
  }

  // Closing the 「もんだい」 window ends the exercise; the lesson goes on.
  // Esc in it, which is pressed more easily than × by mistake, asks first.
  function endExercise() {
    S.core.exerciseEnd();
    S.closeBox($("exerciseWindow"));
    drawOutline(null);
    S.scaleToScreen();
  }
  S.escapeActions.exerciseWindow = () => ask(S.core.exerciseEndQuestion(), endExercise);

  S.bindExercise = () => {
    const input = $("exercise-file");
    input.addEventListener("change", () => {
      const file = input.files && input.files[0];
      input.value = "";
      if (file) openChosenFile(file);
    });
    $("exercise-close").addEventListener("click", endExercise);
    $("showAnswer").addEventListener("click", askForAnswer);
    $("confirm-yes").addEventListener("click", () => {
      const yes = confirmed;
      $("confirm").close();
      if (yes) yes();
    });
    $("confirm-no").addEventListener("click", () => $("confirm").close());
    $("confirm").addEventListener("close", returnFocus);
    $("solved-ok").addEventListener("click", () => $("solved").close());
    $("solved").addEventListener("close", returnFocus);
    $("saveAnswer").addEventListener("click", askForName);
    $("answerName-form").addEventListener("submit", (event) => {
      event.preventDefault();
      saveAnswer();
    });
    $("answerName-cancel").addEventListener("click", () => $("answerName").close());
    $("answerName").addEventListener("close", returnFocus);
  };
})();
