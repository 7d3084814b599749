// Looking at the running game from a test: the scene's objects with their screen places (the
// page's fl_scene_tree), taps on them, and whether the canvas holds a drawn picture.
import * as S from './support.mjs';

// The active objects, flattened: {p: "Parent/Child", n, x, y, w, h, t}.
export async function scene(page) {
  const json = await page.evaluate(() => Module.ccall('fl_scene_tree', 'string', [], []));
  const out = [];
  const walk = (nodes, path) => {
    for (const n of nodes) {
      const p = path ? path + '/' + n.n : n.n;
      out.push({p, n: n.n, x: n.x, y: n.y, w: n.w || 0, h: n.h || 0, t: n.t});
      if (n.c) walk(n.c, p);
    }
  };
  walk(JSON.parse(json), '');
  return out;
}

export const find = (tree, pred) => tree.find(pred) || null;
export const findAll = (tree, pred) => tree.filter(pred);

export async function tap(page, node) {
  S.check(node && Number.isFinite(node.x), 'nothing to tap: ' + JSON.stringify(node));
  await S.tapLogical(page, node.x, node.y);
}

// Polls the scene until `pick(tree)` gives something.
export async function waitFor(page, pick, timeoutMs = 15000) {
  const t0 = Date.now();
  for (;;) {
    const got = pick(await scene(page));
    if (got) return got;
    if (Date.now() - t0 > timeoutMs) throw new Error('the scene never showed what was waited for: ' + pick);
    await page.waitForTimeout(60);
  }
}

// Waits until the object at `suffix` stops moving (a sliding panel, an animation).
export async function settle(page, suffix, timeoutMs = 5000) {
  let last = null;
  const t0 = Date.now();
  while (Date.now() - t0 < timeoutMs) {
    const n = find(await scene(page), (o) => o.p.endsWith(suffix));
    const at = n ? `${Math.round(n.x)},${Math.round(n.y)},${Math.round(n.w)}` : 'none';
    if (at === last) return;
    last = at;
    await page.waitForTimeout(150);
  }
}

// The canvas holds a picture: many colours, and most of the screen unlike a single colour.
export async function drawnCanvas(page, what) {
  const stats = await page.evaluate(() => {
    const c = FiveLanesWeb.canvas();
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    const counts = new Map();
    let n = 0;
    for (let i = 0; i < d.length; i += 4 * 97) {
      const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3;
      colours.add(k);
      counts.set(k, (counts.get(k) || 0) + 1);
      ++n;
    }
    return {colours: colours.size, commonest: Math.max(...counts.values()) / n, w: c.width, h: c.height};
  });
  S.check(stats.colours > 60 && stats.commonest < 0.5,
          `the ${what} picture looks blank: ${JSON.stringify(stats)}`);
  return stats;
}

// Between two players at one device a cover hides the board when the turn passes ("请把手机
// 交给B队 · 轻触继续"); the next player taps it away. True when there was one.
export async function liftCover(page) {
  const covered = (t) => find(t, (n) => typeof n.t === 'string' && n.t.includes('轻触继续'));
  if (!covered(await scene(page))) return false;
  await S.tapLogical(page, S.kScreenW / 2, S.kScreenH / 2);
  await waitFor(page, (t) => !covered(t), 10000);
  return true;
}
