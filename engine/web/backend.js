// The browser half of the web backend: a Canvas 2D renderer of the engine's draw list, label
// pictures drawn with the device's own fonts, pictures decoded by the browser (SVG included),
// Web Audio for the sounds, and pointer events (touch, pen or mouse) as the engine's pointer.
// The module calls in through FiveLanesWeb; the engine is called back through Module._fl_*.
'use strict';

var FiveLanesWeb = (function () {
  const kScreenW = 1920, kScreenH = 1080;
  // Chinese faces that phones and desktops ship, then the generic family.
  const kFonts = '"Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC", "PingFang SC", ' +
      '"Hiragino Sans GB", "Microsoft YaHei", "Heiti SC", "WenQuanYi Micro Hei", sans-serif';
  const kQuadFloats = 19;  // kind, id, opaque, 4 corners, uv rect, colour

  let module = null;
  let canvas = null, ctx = null;
  let view = {s: 1, x: 0, y: 0, w: 0, h: 0};  // logical screen -> canvas pixels
  const pictures = new Map();  // id -> canvas or image
  const tinted = new Map();    // "id|rgb" -> canvas
  const labels = new Map();    // id -> canvas
  const sounds = new Map();    // id -> AudioBuffer
  const voices = new Map();    // music voices: id -> {sound, volume, loop, paused, node, gain, offset, since}
  let audio = null, gain = null, audioUnlocked = false;
  let measureCtx = null;
  let metrics = null;  // ascent and line height of a 100 px font
  let running = false, paused = false, lastTime = 0, frameHandle = 0;
  let pointerId = null;
  let pressedAt = 0;  // when the pointer went down (ms, the events' clock)
  const frameListeners = [];

  function fontFor(size) {
    return size.toFixed(2) + 'px ' + kFonts;
  }

  function measurer() {
    if (!measureCtx) measureCtx = document.createElement('canvas').getContext('2d');
    return measureCtx;
  }

  function fontMetrics() {
    if (!metrics) {
      const c = measurer();
      c.font = fontFor(100);
      const m = c.measureText('国Ag');
      const ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 88;
      const descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 24;
      metrics = {ascent: ascent / 100, lineHeight: (ascent + descent) / 100};
    }
    return metrics;
  }

  // The canvas fills the page at the device's pixel density; the logical screen is letterboxed
  // into it the same way as in the desktop window.
  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    const changed = canvas.width !== w || canvas.height !== h;
    if (changed) {
      canvas.width = w;
      canvas.height = h;
    }
    const s = Math.min(w / kScreenW, h / kScreenH);
    view = {s: s, x: (w - kScreenW * s) / 2, y: (h - kScreenH * s) / 2, w: w, h: h};
    return changed;
  }

  function toLogical(e) {
    const r = canvas.getBoundingClientRect();
    const dpr = canvas.width / Math.max(1, r.width);
    const px = (e.clientX - r.left) * dpr, py = (e.clientY - r.top) * dpr;
    // The engine counts y up from the bottom of the logical screen.
    return [(px - view.x) / view.s, kScreenH - (py - view.y) / view.s];
  }

  function pointer(type, e) {
    if (!running) return;
    const p = toLogical(e);
    module._fl_pointer(type, p[0], p[1]);
  }

  function unlockAudio() {
    audioUnlocked = true;
    if (audio && audio.state !== 'running' && !paused) audio.resume().catch(() => {});
    startVoices();
  }

  // Music voices play once audio is unlocked and their sound is decoded; a paused voice keeps
  // its place and goes on from there.
  function startVoices() {
    if (!audio || !audioUnlocked) return;
    for (const v of voices.values()) {
      if (v.node || v.paused) continue;
      const buf = sounds.get(v.sound);
      if (!buf) continue;
      const src = audio.createBufferSource();
      src.buffer = buf;
      src.loop = v.loop;
      v.gain = audio.createGain();
      v.gain.gain.value = v.volume;
      src.connect(v.gain);
      v.gain.connect(gain);
      const offset = v.loop ? v.offset % buf.duration : Math.min(v.offset, buf.duration);
      src.start(0, offset);
      v.node = src;
      v.since = audio.currentTime - offset;
    }
  }

  function stopVoiceNode(v) {
    if (!v.node) return;
    v.offset = audio.currentTime - v.since;
    try { v.node.stop(); } catch (_) {}
    v.node.disconnect();
    v.node = null;
  }

  function installInput() {
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      unlockAudio();
      if (pointerId !== null && pointerId !== e.pointerId) return;  // one finger is the pointer
      pointerId = e.pointerId;
      pressedAt = e.timeStamp;
      try { canvas.setPointerCapture(e.pointerId); } catch (_) {}
      pointer(0, e);  // the position first, so that the press lands where the finger is
      pointer(1, e);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (pointerId !== null && e.pointerId !== pointerId) return;
      pointer(0, e);
    });
    const up = (e) => {
      // Phone browsers grant sound to the end of a touch, not always to its start.
      unlockAudio();
      if (e.pointerId !== pointerId) return;
      pointerId = null;
      pointer(0, e);
      pointer(2, e);
      // A finger that is gone points at nothing (the engine moves the pointer away after a tap).
      if (e.pointerType !== 'mouse' && running)
        module._fl_pointer(3, (e.timeStamp - pressedAt) / 1000, 0);
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    const keyName = (e) => {
      if (e.key === ' ') return 'Space';
      if (e.key === 'Enter') return 'Return';
      if (e.key.length === 1) return e.key.toUpperCase();
      return e.key;
    };
    window.addEventListener('keydown', (e) => {
      unlockAudio();
      if (!running || e.repeat) return;
      module.ccall('fl_key', null, ['number', 'string'], [1, keyName(e)]);
    });
    window.addEventListener('keyup', (e) => {
      if (!running) return;
      module.ccall('fl_key', null, ['number', 'string'], [0, keyName(e)]);
    });
  }

  function frame(now) {
    frameHandle = 0;
    if (!running || paused) return;
    const dt = lastTime ? (now - lastTime) / 1000 : 1 / 60;
    lastTime = now;
    const resized = resize();
    const t0 = performance.now();
    module._fl_frame(dt, view.s, resized ? 1 : 0);
    const spent = performance.now() - t0;
    for (const f of frameListeners) f(spent);
    frameHandle = requestAnimationFrame(frame);
  }

  function fileBytes(path) {
    return module.FS.readFile(path);
  }

  function mimeOf(path) {
    if (path.endsWith('.svg')) return 'image/svg+xml';
    if (path.endsWith('.png')) return 'image/png';
    if (path.endsWith('.jpg') || path.endsWith('.jpeg')) return 'image/jpeg';
    return 'application/octet-stream';
  }

  // A tinted copy of a picture (the canvas has no per-draw colour multiply): the picture
  // multiplied by the colour, with the picture's own alpha.
  function tintedPicture(id, img, r, g, b) {
    const key = id + '|' + r + ',' + g + ',' + b;
    let c = tinted.get(key);
    if (c) return c;
    if (tinted.size > 256) tinted.clear();
    c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const t = c.getContext('2d');
    t.drawImage(img, 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(img, 0, 0);
    tinted.set(key, c);
    return c;
  }

  function drawQuads(ptr, count) {
    const f = module.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * kQuadFloats);
    for (let i = 0; i < count; ++i) {
      const o = i * kQuadFloats;
      const kind = f[o], id = f[o + 1];
      const c0x = f[o + 3], c0y = f[o + 4], c1x = f[o + 5], c1y = f[o + 6];
      const c2x = f[o + 7], c2y = f[o + 8], c3x = f[o + 9], c3y = f[o + 10];
      const u = f[o + 11], v = f[o + 12], uw = f[o + 13], vh = f[o + 14];
      const r = Math.round(f[o + 15] * 255), g = Math.round(f[o + 16] * 255);
      const b = Math.round(f[o + 17] * 255), a = f[o + 18];
      ctx.globalAlpha = Math.min(1, Math.max(0, a));
      if (kind === 0) {  // a plain rectangle
        ctx.setTransform(view.s, 0, 0, view.s, view.x, view.y);
        ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        ctx.beginPath();
        ctx.moveTo(c0x, c0y);
        ctx.lineTo(c1x, c1y);
        ctx.lineTo(c2x, c2y);
        ctx.lineTo(c3x, c3y);
        ctx.closePath();
        ctx.fill();
        continue;
      }
      let img = kind === 1 ? pictures.get(id) : labels.get(id);
      if (!img || !img.width || !img.height) continue;
      if (r !== 255 || g !== 255 || b !== 255) img = tintedPicture((kind === 1 ? 'p' : 'l') + id, img, r, g, b);
      const sx = Math.min(u, u + uw) * img.width, sy = Math.min(v, v + vh) * img.height;
      const sw = Math.abs(uw) * img.width, sh = Math.abs(vh) * img.height;
      if (sw <= 0 || sh <= 0) continue;
      // The unit square onto the quad: its top-left at the top-left corner, x along the top
      // edge, y down the left edge; a mirrored picture starts from the other side.
      let ox = c3x, oy = c3y, ax = c2x - c3x, ay = c2y - c3y, bx = c0x - c3x, by = c0y - c3y;
      if (uw < 0) { ox = c2x; oy = c2y; ax = -ax; ay = -ay; }
      if (vh < 0) { ox += bx; oy += by; bx = -bx; by = -by; }
      const s = view.s;
      ctx.setTransform(s * ax, s * ay, s * bx, s * by, s * ox + view.x, s * oy + view.y);
      ctx.drawImage(img, sx, sy, sw, sh, 0, 0, 1, 1);
    }
    ctx.globalAlpha = 1;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  return {
    // Called once the module is ready (page mode included: it draws nothing).
    attach(mod) {
      module = mod;
    },

    // Starts the interactive game on `canvasEl`: the module is told of every frame.
    start(canvasEl) {
      canvas = canvasEl;
      ctx = canvas.getContext('2d', {alpha: false});
      installInput();
      window.addEventListener('resize', resize);
      document.addEventListener('visibilitychange', () => this.setPaused(document.visibilityState === 'hidden'));
      resize();
      running = true;
      paused = document.visibilityState === 'hidden';
      if (!paused) frameHandle = requestAnimationFrame(frame);
    },

    // The game stops while the page is hidden: no frames, no sound; the time spent away does
    // not reach the game.
    setPaused(hidden) {
      if (hidden === paused) return;
      paused = hidden;
      if (module && running) module._fl_paused(hidden ? 1 : 0);
      if (hidden) {
        if (frameHandle) cancelAnimationFrame(frameHandle);
        frameHandle = 0;
        if (audio && audio.state === 'running') audio.suspend().catch(() => {});
      } else {
        lastTime = 0;
        if (audio && audioUnlocked) audio.resume().catch(() => {});
        if (running && !frameHandle) frameHandle = requestAnimationFrame(frame);
      }
    },
    paused() {
      return paused;
    },
    onFrame(listener) {
      frameListeners.push(listener);
    },
    canvas() {
      return canvas;
    },

    // Pictures: decoded by the browser, then kept as a canvas at the listed size (an SVG is
    // rasterised once, as the desktop does). The module hears back through _fl_picture_loaded.
    loadPicture(id, path, w, h) {
      let bytes;
      try {
        bytes = fileBytes(path);
      } catch (e) {
        module._fl_picture_loaded(id, 0, 0, 0);
        return;
      }
      const url = URL.createObjectURL(new Blob([bytes], {type: mimeOf(path)}));
      const img = new Image();
      img.onload = () => {
        const cw = w > 0 ? w : img.naturalWidth, ch = h > 0 ? h : img.naturalHeight;
        const c = document.createElement('canvas');
        c.width = Math.max(1, cw);
        c.height = Math.max(1, ch);
        c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
        URL.revokeObjectURL(url);
        pictures.set(id, c);
        module._fl_picture_loaded(id, c.width, c.height, 1);
      };
      img.onerror = () => {
        URL.revokeObjectURL(url);
        console.warn('cannot decode picture ' + path);
        module._fl_picture_loaded(id, 0, 0, 0);
      };
      img.src = url;
    },

    measure(text, size) {
      const c = measurer();
      c.font = fontFor(size);
      return c.measureText(text).width;
    },
    ascent(size) {
      return fontMetrics().ascent * size;
    },
    lineHeight(size) {
      return fontMetrics().lineHeight * size;
    },

    // A label's picture: every fragment in its colour on a transparent canvas.
    makeLabel(id, w, h, originX, originY, json) {
      const c = labels.get(id) || document.createElement('canvas');
      c.width = w;
      c.height = h;
      const t = c.getContext('2d');
      t.clearRect(0, 0, w, h);
      t.textBaseline = 'alphabetic';
      for (const f of JSON.parse(json)) {
        t.font = fontFor(f.s);
        t.fillStyle = f.c;
        t.fillText(f.t, f.x - originX, f.b - originY);
      }
      labels.set(id, c);
    },
    freeLabel(id) {
      labels.delete(id);
      for (const key of tinted.keys())
        if (key.startsWith('l' + id + '|')) tinted.delete(key);
    },

    drawFrame(ptr, count, r, g, b) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, view.w, view.h);
      ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
      ctx.fillRect(view.x, view.y, kScreenW * view.s, kScreenH * view.s);
      drawQuads(ptr, count);
    },

    // Sounds: decoded up front; playing starts only once a touch or key has unlocked audio.
    loadSound(id, path) {
      if (!audio) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return Promise.resolve();
        audio = new Ctx();
        // Silent until the first touch or key, whatever the browser's own autoplay rule.
        if (!audioUnlocked && audio.state === 'running') audio.suspend().catch(() => {});
        gain = audio.createGain();
        gain.connect(audio.destination);
      }
      let bytes;
      try {
        bytes = fileBytes(path);
      } catch (e) {
        return Promise.resolve();
      }
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      return audio.decodeAudioData(copy).then((buf) => { sounds.set(id, buf); startVoices(); }, () => {
        console.warn('cannot decode sound ' + path);
      });
    },
    playSound(id, start, volume) {
      const buf = sounds.get(id);
      if (!buf || !audio || !audioUnlocked || audio.state !== 'running' || paused) return;
      if (start >= buf.duration) return;
      const src = audio.createBufferSource();
      src.buffer = buf;
      const g = audio.createGain();
      g.gain.value = Math.max(0, Math.min(1, volume));
      src.connect(g);
      g.connect(gain);
      src.start(0, Math.max(0, start));
    },
    startVoice(id, sound, volume, loop) {
      voices.set(id, {sound, volume, loop: !!loop, paused: false, node: null, gain: null, offset: 0, since: 0});
      startVoices();
    },
    setVoiceVolume(id, volume) {
      const v = voices.get(id);
      if (!v) return;
      v.volume = Math.max(0, Math.min(1, volume));
      if (v.gain) v.gain.gain.value = v.volume;
    },
    setVoicePaused(id, p) {
      const v = voices.get(id);
      if (!v || v.paused === !!p) return;
      v.paused = !!p;
      if (v.paused) stopVoiceNode(v);
      else startVoices();
    },
    stopVoice(id) {
      const v = voices.get(id);
      if (!v) return;
      stopVoiceNode(v);
      voices.delete(id);
    },
    voiceCount() {
      let n = 0;
      for (const v of voices.values()) if (v.node) ++n;
      return n;
    },
    audioState() {
      return audio ? audio.state : 'none';
    },
  };
})();
