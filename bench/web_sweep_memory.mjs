// What a long P-T sweep costs the page's memory in headless Chromium, accelerated: the
// sweep's ticks are driven in the lab's worker as fast as they run (TimeToEquilibrium 1), so
// a few minutes hold an hour's points (the sweep timer ticks every 10 ms: 360 000 points an
// hour; its own ticks go on meanwhile). At each checkpoint: the ticks driven, the P-T
// chart's points in the page, the lab record's rows (and those it did not keep), the page's
// and the worker's JavaScript heaps after a collection, the size of the worker's WebAssembly
// memory (where the lab and its record live; it never shrinks), and the resident size of the
// page's renderer process. Linux only (reads /proc). The site is served from a copy whose
// worker notes its WebAssembly memory (self.labMemory).
// Usage: [RECORD=0] node bench/web_sweep_memory.mjs SITE_DIR [points] [checkpoints]
//        (after npm ci in tests/web)
/* global timers, tickJournal, lab, flush */ // the worker's, read in worker.evaluate
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, serveSite } from './site_server.mjs';

const given = path.resolve(process.argv[2] || 'build/web/site');
const site = fs.mkdtempSync('/tmp/ljlab-sweep-site-');
fs.cpSync(given, site, { recursive: true });
const shim = `const instantiateFirst = WebAssembly.instantiate;
WebAssembly.instantiate = (...args) => instantiateFirst(...args).then(result => {
  const exports = (result.instance ?? result).exports;
  self.labMemory = Object.values(exports).find(e => e instanceof WebAssembly.Memory);
  return result;
});
`;
const workerScript = fs.readFileSync(path.join(given, 'worker.js'));
fs.writeFileSync(path.join(site, 'worker.js'), shim + workerScript);
const points = Number(process.argv[3] || 360000);
const checkpoints = Number(process.argv[4] || 6);
const { server, base } = await serveSite(site);
const browser = await launchChromium();

// The resident size of the largest renderer of this browser (the page's, with its worker).
function rendererMegabytes() {
  const parent = {}, rss = {};
  for (const p of fs.readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
    try {
      const status = fs.readFileSync(`/proc/${p}/status`, 'utf8');
      parent[p] = Number(/PPid:\s+(\d+)/.exec(status)[1]);
      if (fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('--type=renderer'))
        rss[p] = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
    } catch { /* the process ended meanwhile */ }
  }
  const ours = new Set([browser.process().pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [p, pp] of Object.entries(parent))
      if (ours.has(pp) && !ours.has(Number(p))) {
        ours.add(Number(p));
        grew = true;
      }
  }
  const sizes = Object.entries(rss).filter(([p]) => ours.has(Number(p))).map(e => e[1]);
  return Math.max(...sizes) / 1024;
}

const page = await browser.newPage();
await page.setViewport({ width: 1366, height: 768 });
await page.goto(base);
await page.waitForSelector('body[data-ready]');
const settle = () =>
  page.waitForFunction(() => document.body.dataset.answered === document.body.dataset.sent);
for (const id of ['Button10', 'Button1']) {
  await page.click('#' + id);
  await settle();
}
await page.click('#Edit3', { clickCount: 3 });
await page.keyboard.type('1');
await settle();
await page.click('#Button5'); // Display P-T: the sweep's timer runs in the worker from now on
await settle();
const worker = page.workers()[0];
const pageCdp = await page.createCDPSession();
const workerCdp = worker.client;

async function heapMegabytes(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  return usedSize / 2 ** 20;
}
// `count` ticks of the sweep in the worker, their journals posted to the page as the
// timer's are; false when the sweep stopped.
async function sweep(count) {
  for (let done = 0; done < count; done += 500) {
    const on = await worker.evaluate(n => {
      for (let k = 0; k < n && timers.Timer2; k++) tickJournal(lab.tick('Timer2'));
      flush();
      return Boolean(timers.Timer2);
    }, Math.min(500, count - done));
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
    if (!on) return false;
  }
  return true;
}
async function report(made) {
  await page.evaluate(() => new Promise(r => setTimeout(r, 200)));
  const chartPoints = await page.evaluate(() =>
    charts.Chart1.series.reduce((n, s) => n + s.points.length, 0));
  const [pageHeap, workerHeap, wasm, rss] = [
    await heapMegabytes(pageCdp), await heapMegabytes(workerCdp),
    await worker.evaluate(() => self.labMemory.buffer.byteLength / 2 ** 20),
    rendererMegabytes()];
  // The record's rows, and those it did not keep (its last line's count); with RECORD=0 not
  // asked for, since the record's text of an unbounded record would grow the memory measured.
  const [rows, notKept] = process.env.RECORD === '0' ? ['-', '-'] : await worker.evaluate(() => {
    const lines = lab.recordText().trim().split('\n');
    const last = lines.at(-1).startsWith('#') ? lines.pop() : '';
    return [lines.length - 1, Number(/; (\d+) later/.exec(last)?.[1] ?? 0)];
  });
  console.log(
    `${String(made).padStart(7)} ticks: ${String(chartPoints).padStart(7)} chart points, ` +
      `record ${String(rows).padStart(6)} rows (${notKept} not kept), ` +
      `page heap ${pageHeap.toFixed(1)} MB, ` +
      `worker heap ${workerHeap.toFixed(1)} MB, WebAssembly ${wasm.toFixed(0)} MB, ` +
      `renderer ${rss.toFixed(0)} MB`
  );
}
console.log(`${given}: ${points} sweep ticks, ${checkpoints} checkpoints`);
const started = Date.now();
await report(0);
let made = 0;
for (let c = 1; c <= checkpoints; c++) {
  const target = Math.round((points * c) / checkpoints);
  const on = await sweep(target - made);
  made = target;
  await report(made);
  if (!on) {
    console.log('the sweep stopped (a point out of equilibrium)');
    break;
  }
}
console.log(`${((Date.now() - started) / 1000).toFixed(0)} s`);
await browser.close();
server.close();
fs.rmSync(site, { recursive: true });
