// Figures of the browser build, measured in Debian's Chromium on this machine (software
// rendering, phone viewport 844x390 at 2x, served from localhost):
//   - what a phone downloads, as served (gzip) and raw, file by file;
//   - navigation to the first drawn frame of the menu (median of RUNS page loads);
//   - a fight frame: the engine's frame (step, draw list and canvas calls, in fl_frame) and the
//     page's frame interval, medians and 95th percentiles over the first seconds of a fight.
//   node bench/web/measure.mjs [RUNS]      (after bash scripts/web.sh --build-only --tests)
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import * as S from '../../tests/web/support.mjs';
import {scene, find, tap, waitFor, buyAll} from '../../tests/web/game.mjs';

const runs = Number(process.argv[2] || 7);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

process.exit(await S.run(async ({server, browser}) => {
  // The download: every file the service worker keeps.
  const sw = readFileSync(join(S.siteDir, 'sw.js'), 'utf8');
  const files = ['sw.js', ...JSON.parse('[' + /const FILES = \[(.*)\];/.exec(sw)[1].replace(/'/g, '"') + ']')
      .filter((f) => f !== './')];
  let raw = 0, gz = 0;
  console.log('file                      raw bytes   gzip -9');
  for (const f of files) {
    const b = readFileSync(join(S.siteDir, f));
    const z = gzipSync(b, {level: 9}).length;
    raw += b.length;
    gz += z;
    console.log(`${f.padEnd(24)} ${String(b.length).padStart(10)} ${String(z).padStart(9)}`);
  }
  console.log(`${'all'.padEnd(24)} ${String(raw).padStart(10)} ${String(gz).padStart(9)}`);

  // Navigation to the first frame, each time in a fresh context (nothing cached).
  const first = [];
  for (let i = 0; i < runs; ++i) {
    const {page, context} = await S.phone(browser);
    await page.goto(server.url);
    await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
    first.push(await page.evaluate(() => window.fivelanes.firstFrameMs));
    await context.close();
  }
  console.log(`navigation to first frame: median ${median(first).toFixed(0)} ms over ${runs} loads ` +
              `(min ${Math.min(...first).toFixed(0)}, max ${Math.max(...first).toFixed(0)})`);

  // A fight.
  const {page, log} = await S.phone(browser);
  await page.goto(server.url);
  await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
  await tap(page, await waitFor(page, (t) => find(t, (n) => n.t === '双人对战')));
  await waitFor(page, (t) => find(t, (n) => n.p.endsWith('Shop/ShopButton')), 20000);
  await buyAll(page, log);
  await tap(page, await waitFor(page, (t) => find(t, (n) => n.p.endsWith('StartButton') && n.w > 0), 30000));
  await S.waitForLine(log, '进入对战阶段', 10000);
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const engine = [], interval = [];
    let last = 0;
    FiveLanesWeb.onFrame((spent) => {
      const now = performance.now();
      engine.push(spent);
      if (last) interval.push(now - last);
      last = now;
    });
    setTimeout(() => resolve({engine, interval}), 3000);
  }));
  console.log(`fight frame in the engine (step + draw): median ${median(frames.engine).toFixed(2)} ms, ` +
              `95th percentile ${pct(frames.engine, 0.95).toFixed(2)} ms over ${frames.engine.length} frames`);
  console.log(`fight frame interval: median ${median(frames.interval).toFixed(1)} ms, ` +
              `95th percentile ${pct(frames.interval, 0.95).toFixed(1)} ms`);
}));
