// The browser edition's speed beside the native build's: microseconds per window time step
// (StepSystem) for 50 particles at density 0.05 and 250 at 0.8, natively (bench_engine), in
// node and in headless Chromium, taking turns; then the movie's frame rates in Chromium at
// the defaults and at 250 particles at 0.8.
// Usage: node bench/web_speed.mjs [rounds]   (after the release and web builds, and npm ci
// in tests/web for puppeteer-core)
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, root, serveSite } from './site_server.mjs';

const site = path.join(root, 'build/web/site');
const rounds = Number(process.argv[2] || 5);
const createLab = createRequire(import.meta.url)(path.join(site, 'ljlab.js'));
const systems = [[50, 0.05, 5, 20000], [250, 0.8, 1, 4000]];
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, base } = await serveSite(site);
const browser = await launchChromium();
const page = await browser.newPage();
await page.goto(base);
await page.waitForSelector('body[data-ready]');
// node 20 loads the module's wasm with fetch, which cannot read a file: handed over instead.
const lab = await createLab({ wasmBinary: fs.readFileSync(path.join(site, 'ljlab.wasm')) });

function native() {
  const out = execFileSync(path.join(root, 'build/release/bench/bench_engine'),
    ['--benchmark_filter=BM_StepSystem_(50_Sparse|250_Dense)$', '--benchmark_format=json'])
    .toString();
  return JSON.parse(out).benchmarks.map(b => b.real_time / 1000);
}
const results = { native: [[], []], node: [[], []], chromium: [[], []] };
for (let round = 0; round < rounds; round++) {
  native().forEach((us, k) => results.native[k].push(us));
  for (const [k, [n, density, vmax, steps]] of systems.entries()) {
    results.node[k].push(lab.stepMicroseconds(n, density, vmax, steps));
  }
  for (const [k, [n, density, vmax, steps]] of systems.entries()) {
    results.chromium[k].push(await page.evaluate(
      (...a) => PointChart.tools.stepMicroseconds(...a), n, density, vmax, steps));
  }
}
console.log(`µs per time step (StepSystem), median of ${rounds} rounds taken in turns`);
console.log('where      50 at n = 0.05   250 at n = 0.8');
for (const [where, [a, b]] of Object.entries(results)) {
  const [ma, mb] = [median(a).toFixed(2), median(b).toFixed(2)];
  console.log(`${where.padEnd(10)} ${ma.padStart(14)}   ${mb.padStart(14)}`);
}

// The movie's frame rates: the page's animation frames and its drawings of the view, per s.
async function movie(particles, density) {
  await page.goto(base);
  await page.waitForSelector('body[data-ready]');
  const settle = () => page.waitForFunction(
    () => document.body.dataset.answered === document.body.dataset.sent);
  await page.click('#Button10'); await settle();
  for (const [id, text] of [['Edit2', particles], ['Edit1', density]]) {
    await page.click('#' + id, { clickCount: 3 }); await page.keyboard.type(text); await settle();
  }
  await page.click('#Button1'); await settle();
  await page.click('#Button7');
  await new Promise(r => setTimeout(r, 500));
  const rates = await page.evaluate(() => new Promise(resolve => {
    let frames = 0, longest = 0, last = performance.now();
    const drawings = () => Number(document.body.dataset.viewDrawings || 0);
    const first = drawings();
    const start = performance.now();
    const tick = now => {
      frames++; longest = Math.max(longest, now - last); last = now;
      if (now - start < 3000) requestAnimationFrame(tick);
      else resolve({ frames: frames / 3, draws: (drawings() - first) / 3, longest });
    };
    requestAnimationFrame(tick);
  }));
  await page.click('#Button8'); await settle();
  return rates;
}
console.log('\nmovie in Chromium (3 s)        animation frames/s   view drawings/s' +
  '   longest frame (ms)');
for (const [n, d] of [['50', '0.05'], ['250', '0.8']]) {
  const r = await movie(n, d);
  const [frames, draws, longest] = [r.frames, r.draws, r.longest].map(v => v.toFixed(0));
  console.log(`${(n + ' at n = ' + d).padEnd(30)} ${frames.padStart(19)} ${draws.padStart(22)}` +
    ` ${longest.padStart(20)}`);
}
await browser.close();
server.close();
