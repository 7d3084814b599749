// A whole match on a phone held sideways, by taps only: the menu, the purchases in turns (the
// shop's open button, a card, a lane's start marker), the fight, the end scene and back to the
// menu. The console must carry the game's log lines, and the end scene's scores must be the
// lanes each side won by the log.
//   node match.mjs two-players | computer-hard
// Screenshots of the shopping phase and of the fight are kept as artefacts (web-<mode>-*.png)
// and checked to be drawn.
import * as S from './support.mjs';
import {scene, find, findAll, tap, waitFor, settle, drawnCanvas, liftCover} from './game.mjs';

const mode = process.argv[2] || 'two-players';
const computer = mode === 'computer-hard';

process.exit(await S.run(async ({server, browser}) => {
  const {page, log} = await S.phone(browser);
  await page.goto(server.url);
  await page.waitForFunction(() => window.fivelanes && window.fivelanes.firstFrameMs, null, {timeout: 60000});

  // The menu.
  await tap(page, await waitFor(page, (t) => find(t, (n) => n.t === (computer ? '人机对战' : '双人对战'))));
  if (computer) {
    const hard = await waitFor(page, (t) => find(t, (n) => n.p.endsWith('AIModePanel/HardButton')));
    await settle(page, 'AIModePanel/HardButton');
    await tap(page, find(await scene(page), (n) => n.p.endsWith('AIModePanel/HardButton')) || hard);
  }
  await waitFor(page, (t) => find(t, (n) => n.p.endsWith('Shop/ShopButton')), 20000);
  if (computer) await S.waitForLine(log, 'Hard');

  // Purchases: each side fills its five lanes. A buys the dearest card that leaves a coin for
  // each lane still empty, B the cheapest, so that the lanes have winners.
  const placed = {A: 0, B: 0};
  let shotShop = false, covers = 0;
  for (let turn = 0; turn < 40 && (placed.A < 5 || (!computer && placed.B < 5)); ++turn) {
    const before = log.length;
    const side = computer ? 'A' : placed.A <= placed.B ? 'A' : 'B';
    await page.waitForTimeout(300);
    if (await liftCover(page)) ++covers;
    await settle(page, 'Shop/Panel');
    let t = await scene(page);
    const panel = find(t, (n) => n.p.endsWith('Shop/Panel'));
    if (!panel || panel.y < 0) {
      await tap(page, find(t, (n) => n.p.endsWith('Shop/ShopButton')));
      await settle(page, 'Shop/Panel');
      t = await scene(page);
    }
    if (!shotShop) {
      shotShop = true;
      await drawnCanvas(page, 'shop');
      await page.screenshot({path: S.artefact(`web-${mode}-shop.png`)});
    }
    const coins = Number(find(t, (n) => n.p.endsWith(`Player${side}Coins/Text`)).t);
    const budget = side === 'A' ? coins - (4 - placed.A) : coins;
    const cards = findAll(t, (n) => /Shop\/Panel\/Card [^/]+$/.test(n.p))
        .map((c) => ({...c, kind: c.n.slice(5), price: Number(find(t, (n) => n.p === c.p + '/Price/Text').t)}))
        .filter((c) => c.price <= budget)
        .sort((a, b) => side === 'A' ? b.price - a.price : a.price - b.price);
    S.check(cards.length > 0, `${side} holds ${coins} coins and no card is that cheap`);
    await tap(page, cards[0]);
    await S.waitForLine(log, `${side}购买${cards[0].kind}成功`, 10000, before);
    const lane = placed[side] + 1;
    // The panel slides away with the horse in hand.
    await waitFor(page, (t) => { const p = find(t, (n) => n.p.endsWith('Shop/Panel')); return !p || p.y < 0; }, 5000);
    await settle(page, 'Shop/Panel');
    const marker = find(await scene(page), (n) => n.p === `Road ${lane}/${side === 'A' ? 'LeftStart' : 'RightStart'}`);
    await tap(page, marker);
    ++placed[side];
    if (computer) {
      // The computer answers each purchase with its own.
      await S.waitForLine(log, 'AI购买', 20000, before).catch(() => {});
    }
  }
  S.check(placed.A === 5, `A placed ${placed.A} horses`);
  if (!computer) S.check(covers > 0, 'the turn passed without a hand-off cover');
  if (computer) S.check(covers === 0, 'a hand-off cover showed against the computer');

  // The fight, at double speed.
  const start = await waitFor(page, (t) => find(t, (n) => n.p.endsWith('StartButton') && n.w > 0), 30000);
  await tap(page, start);
  await S.waitForLine(log, '进入对战阶段', 10000);
  const speed = find(await scene(page), (n) => n.p.endsWith('SpeedDoubleButton'));
  if (speed) await tap(page, speed);
  await page.waitForTimeout(1200);
  await drawnCanvas(page, 'fight');
  await page.screenshot({path: S.artefact(`web-${mode}-fight.png`)});

  // The end scene shows the lanes each side won.
  const scores = await waitFor(page, (t) => {
    const a = find(t, (n) => n.p.endsWith('TeamA/Score')), b = find(t, (n) => n.p.endsWith('TeamB/Score'));
    return a && b && a.t !== '-' && b.t !== '-' ? {A: Number(a.t), B: Number(b.t)} : null;
  }, 120000);
  const wins = (side) => log.filter((l) => new RegExp(`^info: ${side} Win At `).test(l)).length;
  S.check(wins('A') + wins('B') > 0, 'the log names no lane won:\n' + log.join('\n'));
  S.check(scores.A === wins('A') && scores.B === wins('B'),
          `the end scene shows ${scores.A}:${scores.B}, the log ${wins('A')}:${wins('B')}`);
  if (computer) S.check(log.some((l) => /^info: AI购买/.test(l)), 'the computer bought nothing');
  else S.check(log.some((l) => /^info: B购买/.test(l)), 'B bought nothing');
  console.log(`${mode}: ${scores.A}:${scores.B}`);

  // Back to the menu.
  await page.waitForTimeout(800);
  const back = await waitFor(page, (t) => find(t, (n) => n.p === 'EndButton'));
  await tap(page, back);
  await waitFor(page, (t) => find(t, (n) => n.t === '双人对战'), 20000);
  const errors = log.filter((l) => l.startsWith('pageerror') || l.startsWith('error:'));
  S.check(errors.length === 0, 'errors on the console:\n' + errors.join('\n'));
}));
