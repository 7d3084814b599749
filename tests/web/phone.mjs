// Phone manners of the page: the loading bar fills before the game shows; upright, the page
// asks to turn the phone ("请横屏"), sideways it does not; no scrolling, zooming or selecting
// under the fingers; sound starts only after the first touch; the game stands still while the
// page is hidden and goes on when it is shown; the page can be installed (app manifest with
// icons, service worker).
import * as S from './support.mjs';
import {scene, find, waitFor} from './game.mjs';

const visible = (page, sel) => page.evaluate((s) => {
  const e = document.querySelector(s);
  return !!e && getComputedStyle(e).display !== 'none' && e.getBoundingClientRect().height > 0;
}, sel);

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const gameTime = (page) => page.evaluate(() => Module._fl_real_time());

process.exit(await S.run(async ({server, browser}) => {
  // Upright: the hint covers the game.
  {
    const {page, context} = await S.phone(browser, {width: 390, height: 844});
    await page.goto(server.url);
    await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
    S.check(await visible(page, '#rotate'), 'no hint to turn the phone in portrait');
    const hint = await page.evaluate(() => document.getElementById('rotate').innerText.trim());
    S.check(hint === '请横屏', `the portrait hint says "${hint}"`);
    await page.screenshot({path: S.artefact('web-portrait.png')});
    await context.close();
  }

  const {page, log} = await S.phone(browser);
  // The loading bar: it is there from the start and full before the game shows.
  const seen = [];
  await page.exposeFunction('__barSeen', (v) => seen.push(v));
  await page.addInitScript(() => {
    new MutationObserver(() => {
      const b = document.getElementById('bar');
      if (b) window.__barSeen(Number(b.getAttribute('aria-valuenow')));
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['aria-valuenow']});
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
  S.check(seen.length > 0 && seen[seen.length - 1] === 100 && seen.some((v) => v < 100),
          'the loading bar did not fill: ' + seen.join(' '));
  S.check(!(await visible(page, '#loading')), 'the loading cover stays after loading');
  S.check(!(await visible(page, '#rotate')), 'the portrait hint shows in landscape');

  // No page scroll, zoom or selection.
  const manners = await page.evaluate(() => ({
    viewport: document.querySelector('meta[name=viewport]').content,
    touch: getComputedStyle(document.body).touchAction,
    select: getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect,
    overflow: getComputedStyle(document.body).overflow,
    canvasTouch: getComputedStyle(document.getElementById('game')).touchAction,
  }));
  S.check(/user-scalable=no/.test(manners.viewport) && /maximum-scale=1/.test(manners.viewport), 'the page can be zoomed: ' + manners.viewport);
  S.check(manners.touch === 'none' && manners.canvasTouch === 'none', 'touch gestures reach the page: ' + JSON.stringify(manners));
  S.check(manners.select === 'none', 'text can be selected: ' + manners.select);
  S.check(manners.overflow === 'hidden', 'the page can scroll');
  const before = await page.evaluate(() => FiveLanesWeb.audioState());
  S.check(before !== 'running', 'sound plays before any touch');
  await page.touchscreen.tap(400, 200);  // a tap on the menu's background
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  S.check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2] === 1, 'the page moved: ' + scrolled);

  // Sound waits for the first touch (the tap above).
  // Resuming the audio context is asynchronous: give it a moment.
  await page.waitForFunction(() => FiveLanesWeb.audioState() === 'running', null, {timeout: 5000})
      .catch(() => {});
  const audio = await page.evaluate(() => FiveLanesWeb.audioState());
  S.check(audio === 'running', 'sound did not start after the first touch: ' + audio);
  await page.waitForFunction(() => FiveLanesWeb.voiceCount() > 0, null, {timeout: 5000})
      .catch(() => { throw new Error('no music plays after the first touch'); });

  // Hidden: the clock stands still; shown: it goes on.
  const t0 = await gameTime(page);
  await page.waitForTimeout(300);
  const t1 = await gameTime(page);
  S.check(t1 > t0, 'the game does not run');
  await setHidden(page, true);
  const h0 = await gameTime(page);
  await page.waitForTimeout(800);
  const h1 = await gameTime(page);
  S.check(h1 === h0, `the game ran ${h1 - h0} s while hidden`);
  S.check(await page.evaluate(() => FiveLanesWeb.audioState()) !== 'running', 'sound goes on while hidden');
  await setHidden(page, false);
  await page.waitForTimeout(500);
  const s1 = await gameTime(page);
  S.check(s1 > h1 && s1 - h1 < 1.0, `after showing the page the clock went from ${h1} to ${s1}`);

  // Installable: a manifest with a name, landscape, full screen and icons, and a worker.
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    return (await fetch(href)).json();
  });
  S.check(manifest.name && manifest.start_url && manifest.display === 'fullscreen' && manifest.orientation === 'landscape',
          'the app manifest lacks what installing needs: ' + JSON.stringify(manifest));
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find((i) => i.sizes === size);
    S.check(icon, 'no icon of ' + size);
    const ok = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return img.naturalWidth + 'x' + img.naturalHeight;
    }, icon.src);
    S.check(ok === size, `the ${size} icon is ${ok}`);
  }
  S.check(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())), 'no service worker');
  const errors = log.filter((l) => l.startsWith('pageerror') || l.startsWith('error:'));
  S.check(errors.length === 0, 'errors on the console:\n' + errors.join('\n'));
  const fullscreen = await page.evaluate(() => !!document.fullscreenElement);
  console.log(`phone: loading bar ${seen.join(' ')}; sound ${before} -> ${audio}; ` +
              `full screen after the first touch: ${fullscreen}; paused while hidden`);
}));
