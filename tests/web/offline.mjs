// After one visit the game plays offline: the service worker has kept every file, so with the
// server stopped a reload still reaches the menu and draws it.
import * as S from './support.mjs';
import {scene, find, tap, waitFor, drawnCanvas} from './game.mjs';

process.exit(await S.run(async ({server, browser}) => {
  const {page, log} = await S.phone(browser);
  await page.goto(server.url);
  await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
  // The worker has installed (its cache holds the files) and controls the page.
  const kept = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('fivelanes-')));
    return {active: !!reg.active, files: (await cache.keys()).map((r) => new URL(r.url).pathname)};
  });
  S.check(kept.active, 'no active service worker');
  for (const f of ['/index.html', '/fivelanes.wasm', '/fivelanes.data', '/fivelanes.js', '/backend.js', '/page.js'])
    S.check(kept.files.includes(f), `the cache lacks ${f}: ${kept.files.join(' ')}`);

  await server.stop();
  // The page address itself fails now, outside the worker.
  const direct = await fetch(server.url + 'index.html').then(() => 'answered', () => 'refused');
  S.check(direct === 'refused', 'the server still answers');

  log.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});
  await waitFor(page, (t) => find(t, (n) => n.t === '双人对战'));
  await page.waitForTimeout(300);
  await drawnCanvas(page, 'offline menu');
  await page.screenshot({path: S.artefact('web-offline-menu.png')});
  // And the game goes on from there: the match scene opens.
  await tap(page, find(await scene(page), (n) => n.t === '双人对战'));
  await waitFor(page, (t) => find(t, (n) => n.p.endsWith('Shop/ShopButton')), 20000);
  console.log(`offline: reloaded from the service worker (${kept.files.length} files kept)`);
}));
