// The page around the game: the loading bar, the first touch (sound, full screen, landscape),
// the service worker, and the runner mode (?script=URL[&seed=N]) that plays a runner script
// and prints what the runner prints, for comparison with the native --headless runner.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get('script');
  const seedParam = params.get('seed');
  const body = document.body;
  const bar = document.querySelector('#bar > div');
  const barBox = document.getElementById('bar');
  const status = document.getElementById('status');

  function progress(fraction, text) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = pct + '%';
    barBox.setAttribute('aria-valuenow', String(pct));
    if (text) status.textContent = text;
  }

  function fail(message) {
    const f = document.getElementById('failure');
    f.textContent = message;
    f.style.display = 'block';
    console.error('fivelanes: ' + message);
  }

  // The game's log reaches the console line by line, as on the desktop's terminal.
  const Module = (window.Module = {
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    // The packed assets arrive first: "Downloading data... (loaded/total)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(0.8 * Number(m[1]) / Number(m[2]), '正在下载…');
    },
    onAbort: (what) => fail('加载失败：' + what),
    onRuntimeInitialized: () => {
      FiveLanesWeb.attach(Module);
      if (scriptUrl !== null) runScript();
      else boot();
    },
  });

  // --- The runner mode ---------------------------------------------------------------------

  function runText(text, seed) {
    const out = Module.ccall('fl_run_script', 'string', ['string', 'number'],
                             [text, seed === undefined || seed === null ? -1 : Number(seed)]);
    return {output: out, exitCode: Module._fl_run_exit_code()};
  }

  // For test drivers and the curious: window.fivelanes.runScript(text, seed) -> {output, exitCode}.
  window.fivelanes = {
    runScript: runText,
    ready: false,
  };

  function runScript() {
    body.className = 'runner';
    const pre = document.getElementById('runner');
    fetch(scriptUrl, {cache: 'no-store'})
        .then((r) => {
          if (!r.ok) throw new Error(scriptUrl + ': HTTP ' + r.status);
          return r.text();
        })
        .then((text) => {
          const result = runText(text, seedParam);
          pre.textContent = result.output;
          for (const line of result.output.split('\n')) if (line) console.log(line);
          console.log('runner exit: ' + result.exitCode);
          window.fivelanes.result = result;
          body.dataset.runner = 'done';
        })
        .catch((e) => {
          pre.textContent = String(e);
          window.fivelanes.result = {output: '', exitCode: -1, error: String(e)};
          body.dataset.runner = 'failed';
        });
    window.fivelanes.ready = true;
  }

  // --- The game ----------------------------------------------------------------------------

  function boot() {
    progress(0.8, '正在准备画面…');
    const seed = seedParam !== null ? Number(seedParam) : Module._fl_default_seed();
    const total = Module._fl_boot(seed);
    const wait = () => {
      const pending = Module._fl_pictures_pending();
      progress(0.8 + 0.2 * (total > 0 ? (total - pending) / total : 1));
      if (pending > 0) {
        setTimeout(wait, 20);
        return;
      }
      start();
    };
    wait();
  }

  function start() {
    const canvas = document.getElementById('game');
    body.className = 'playing';
    document.getElementById('loading').style.display = 'none';
    FiveLanesWeb.start(canvas);
    Module._fl_start(0);
    let first = true;
    FiveLanesWeb.onFrame(() => {
      if (!first) return;
      first = false;
      // From navigation (the page's time origin) to the first frame of the menu.
      window.fivelanes.firstFrameMs = performance.now();
      console.log('fivelanes: first frame after ' + Math.round(window.fivelanes.firstFrameMs) + ' ms');
    });
    window.fivelanes.ready = true;
    canvas.focus();
  }

  // --- Phone manners -----------------------------------------------------------------------

  // The first touch asks for full screen and landscape where the browser allows it.
  let asked = false;
  window.addEventListener('pointerdown', (e) => {
    if (asked || e.pointerType !== 'touch' || body.className !== 'playing') return;
    asked = true;
    const root = document.documentElement;
    const lock = () => {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});
    };
    if (document.fullscreenEnabled && !document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen({navigationUI: 'hide'}).then(lock, lock);
    else
      lock();
  }, true);

  // No page zoom or scroll from gestures, double taps or the context menu.
  const stop = (e) => { if (body.className !== 'runner') e.preventDefault(); };
  document.addEventListener('touchmove', stop, {passive: false});
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, {passive: false});

  // Offline after the first visit.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
    });
  }
})();
