// Shared pieces of the browser tests: the site's static server on a free port, Debian's
// Chromium through playwright-core in a phone's viewport with touch, and the game's own
// measures (its logical screen, its console).
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync, readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = resolve(here, '../..');
export const siteDir = resolve(process.env.FIVELANES_SITE || join(sourceRoot, 'build-web/site'));
export const artefactDir = resolve(process.env.FIVELANES_ARTEFACTS || join(sourceRoot, 'build-web/artefacts'));
// Chromium from the setting, else the one on PATH, else Debian's.
function findChromium() {
  if (process.env.FIVELANES_CHROMIUM) return process.env.FIVELANES_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    if (dir && existsSync(join(dir, 'chromium'))) return join(dir, 'chromium');
  return '/usr/bin/chromium';
}
export const chromiumPath = findChromium();
export const kScreenW = 1920, kScreenH = 1080;
// CTest treats this exit code as "skipped".
export const kSkip = 77;

function loadPlaywright() {
  const where = [process.env.FIVELANES_NODE_MODULES, join(sourceRoot, 'build-web/npm/node_modules')]
      .filter(Boolean);
  for (const dir of where) {
    const req = createRequire(join(dir, 'noop.js'));
    try {
      return req('playwright-core');
    } catch {}
  }
  return null;
}

// Stops the test with a skip when the browser build or its tools cannot be had on this
// machine, saying why; anything else is a failure.
export function requireToolchain() {
  const unavailable = join(siteDir, '..', 'UNAVAILABLE');
  if (existsSync(unavailable)) {
    console.log('SKIPPED: ' + String(readFileSync(unavailable)).trim());
    process.exit(kSkip);
  }
  const missing = [];
  if (!existsSync(join(siteDir, 'fivelanes.wasm'))) missing.push(`the browser build (${siteDir}; run bash scripts/web.sh --build-only)`);
  if (!existsSync(chromiumPath)) missing.push(`Chromium at ${chromiumPath}`);
  const pw = loadPlaywright();
  if (!pw) missing.push('playwright-core (build-web/npm; run bash scripts/web.sh --build-only)');
  if (missing.length) {
    console.error('FAILED: missing ' + missing.join(', '));
    process.exit(1);
  }
  return pw;
}

export function startServer(dir = siteDir) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(process.execPath, [join(sourceRoot, 'scripts/serve.mjs'), dir, '0', '127.0.0.1'],
                        {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/[^/]+\/)/.exec(text);
      if (m) resolvePromise({url: m[1], stop: () => stopChild(child)});
    });
    child.on('exit', (code) => reject(new Error('the server exited with ' + code)));
  });
}

function stopChild(child) {
  return new Promise((r) => {
    if (child.exitCode !== null) return r();
    child.removeAllListeners('exit');
    child.on('exit', () => r());
    child.kill('SIGTERM');
  });
}

export async function launch(pw) {
  // No connections of Chromium's own: this machine's network is closed.
  const args = ['--autoplay-policy=user-gesture-required', '--disable-gpu', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return pw.chromium.launch({executablePath: chromiumPath, headless: true, args});
}

// A phone held sideways (or upright): touch, a mobile viewport, a dense screen.
export async function phone(browser, {width = 844, height = 390} = {}) {
  const context = await browser.newContext({
    viewport: {width, height},
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    locale: 'zh-CN',
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  return {context, page, log};
}

// Where a point of the game's logical screen (y up from the bottom) is on the page.
export async function pagePoint(page, x, y) {
  const vp = page.viewportSize();
  const s = Math.min(vp.width / kScreenW, vp.height / kScreenH);
  const ox = (vp.width - kScreenW * s) / 2, oy = (vp.height - kScreenH * s) / 2;
  return {x: ox + x * s, y: oy + (kScreenH - y) * s};
}

export async function tapLogical(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

export async function waitForLine(log, pattern, timeoutMs = 20000, from = 0) {
  const t0 = Date.now();
  for (;;) {
    for (let i = from; i < log.length; ++i)
      if (typeof pattern === 'string' ? log[i].includes(pattern) : pattern.test(log[i])) return i;
    if (Date.now() - t0 > timeoutMs)
      throw new Error(`no console line ${pattern} within ${timeoutMs} ms; the console said:\n` + log.slice(-40).join('\n'));
    await new Promise((r) => setTimeout(r, 50));
  }
}

export function artefact(name) {
  mkdirSync(artefactDir, {recursive: true});
  return join(artefactDir, name);
}

export function check(cond, message) {
  if (!cond) throw new Error(message);
}

// Runs a test body with a server and a browser, and turns its outcome into an exit code.
export async function run(body) {
  const pw = requireToolchain();
  let server = null, browser = null;
  try {
    server = await startServer();
    browser = await launch(pw);
    await body({pw, server, browser});
    console.log('PASSED');
    return 0;
  } catch (e) {
    console.error('FAILED: ' + (e && e.stack || e));
    return 1;
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
  }
}
