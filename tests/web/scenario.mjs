// A runner script played in the page's runner mode (?script=URL[&seed=N]) must print what the
// native runner prints for it, byte for byte, and end with the same exit code.
//   node scenario.mjs SCRIPT NATIVE_BINARY [SEED]
import {spawnSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {basename} from 'node:path';
import * as S from './support.mjs';

const [script, native, seed] = process.argv.slice(2);

process.exit(await S.run(async ({server, browser}) => {
  const args = ['--headless', '--script', script];
  if (seed !== undefined) args.push('--seed', seed);
  const expected = spawnSync(native, args, {encoding: 'utf8', maxBuffer: 64 << 20});
  S.check(!expected.error, `cannot run ${native}: ${expected.error}`);

  const {page, log} = await S.phone(browser);
  const text = readFileSync(script, 'utf8');
  // The page fetches the script from its own site; the test hands it over at that address.
  await page.route('**/scenarios/*.txt', (route) => route.fulfill({body: text, contentType: 'text/plain; charset=utf-8'}));
  let url = server.url + 'index.html?script=scenarios/' + encodeURIComponent(basename(script));
  if (seed !== undefined) url += '&seed=' + seed;
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.runner, null, {timeout: 120000});
  const result = await page.evaluate(() => window.fivelanes.result);
  S.check(!result.error, 'the page could not run the script: ' + result.error);
  const shown = await page.evaluate(() => document.getElementById('runner').textContent);
  S.check(shown === result.output, 'the page shows something else than the runner returned');

  if (result.output !== expected.stdout || result.exitCode !== expected.status) {
    const out = S.artefact(basename(script) + (seed !== undefined ? '.seed' + seed : '') + '.browser.txt');
    writeFileSync(out, result.output);
    const a = expected.stdout.split('\n'), b = result.output.split('\n');
    let i = 0;
    while (i < a.length && i < b.length && a[i] === b[i]) ++i;
    throw new Error(`the browser's output differs from the native runner's at line ${i + 1}` +
                    ` (exit ${result.exitCode} vs ${expected.status}; the browser's output is in ${out}):\n` +
                    `native:  ${a[i]}\nbrowser: ${b[i]}`);
  }
  const lines = expected.stdout.split('\n').length - 1;
  console.log(`${basename(script)}: ${lines} lines, identical to the native runner's, exit ${result.exitCode}`);
  S.check(log.includes('runner exit: ' + result.exitCode), 'the console did not get the exit line');
}));
