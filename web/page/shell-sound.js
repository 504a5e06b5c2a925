// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound. The WAV files are fetched with the page and decoded once, when
// sound is first switched on (a device may only start sound on a tap or a
// click); one plays at a time, a new sound replacing the one playing.
"use strict";

(() => {
  const S = self.StrativaShell;
  // The desktop waits for a waiting sound this long at most, whatever its length.
  const longestWaitMs = 3000;
  const sound = { context: null, files: new Map(), buffers: new Map(), playing: null };

  S.fetchSounds = () => {
    for (const name of self.strativaSounds || []) {
      const bytes = S.localFile(name);
      sound.files.set(
        name,
        bytes ? Promise.resolve(bytes.buffer) : fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null),
      );
    }
  };

  function decode(context, data) {
    return new Promise((resolve) => context.decodeAudioData(data, resolve, () => resolve(null)));
  }

  S.audioContext = () => {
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
  };

  // Until the context runs, at most `ms`: it starts a moment after the tap
  // or key that allowed it.
  const running = (context, ms) =>
    context.state === "running"
      ? Promise.resolve()
      : new Promise((resolve) => {
          const done = () => {
            clearTimeout(timer);
            context.removeEventListener("statechange", done);
            resolve();
          };
          const timer = setTimeout(done, ms);
          context.addEventListener("statechange", done);
        });

  // Plays the file; the promise settles when it has been heard (or at once
  // when it cannot be played). A failed sound changes nothing else.
  S.playSound = (name, wait) => {
    const context = S.audioContext();
    const buffer = sound.buffers.get(name);
    if (!context || !buffer) return Promise.resolve();
    return Promise.all([buffer, running(context, 500)]).then(([decoded]) => {
      // A context that may not run (no tap or key yet, or the device took
      // the sound away) would keep every source started on it, unheard,
      // for as long as it stays stopped: such a sound is not heard at all.
      if (!decoded || context.state !== "running") return;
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
  };
})();
