// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound. The WAV files are fetched once the first picture is drawn (the
// module comes first) and decoded as they arrive, each at its own rate so
// that no device is needed yet and nothing is resampled twice; a device may
// only start sound on a tap or a click, so the context that plays them is
// made when sound is first switched on. One plays at a time, a new sound
// replacing the one playing.
(() => {
  "use strict";

  const S = self.StrativaShell;
  // The desktop waits for a waiting sound this long at most, whatever its length.
  const longestWaitMs = 3000;
  const sound = { context: null, fetched: false, buffers: new Map(), playing: null };

  S.fetchSounds = () => {
    if (sound.fetched) return;
    sound.fetched = true;
    for (const name of self.strativaSounds || []) {
      const bytes = S.localFile(name);
      const data = bytes
        ? Promise.resolve(bytes.buffer)
        : fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null));
      sound.buffers.set(name, data.then((d) => (d ? decode(d) : null)).catch(() => null));
    }
  };

  // The rate a WAV file's header gives, where a decoder can take it.
  function wavRate(data) {
    const view = new DataView(data);
    const riff = data.byteLength >= 28 && view.getUint32(0) === 0x52494646 && view.getUint32(8) === 0x57415645;
    const rate = riff ? view.getUint32(24, true) : 0;
    return rate >= 8000 && rate <= 96000 ? rate : 44100;
  }

  function decode(data) {
    const Offline = self.OfflineAudioContext || self.webkitOfflineAudioContext;
    if (!Offline) return Promise.resolve(null);
    const context = new Offline(1, 1, wavRate(data));
    return new Promise((resolve) => {
      const decoding = context.decodeAudioData(data, resolve, () => resolve(null));
      if (decoding) decoding.catch(() => {});
    });
  }

  S.audioContext = () => {
    if (!sound.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      sound.context = new Context();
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
    S.fetchSounds();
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
