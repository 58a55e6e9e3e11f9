// What movies cost the machine in headless Chromium: the CPU time of all of Chromium's
// processes and their memory (proportional set size) while 1 visible tab, 1 hidden tab and
// `TABS` tabs (default 30) run the default movie, and the view drawings per second of the
// visible tab. Linux only (reads /proc).
// Usage: node bench/web_movie_load.mjs SITE_DIR [seconds]   (after npm ci in tests/web)
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, serveSite } from './site_server.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const seconds = Number(process.argv[3] || 10);
const tabs = Number(process.env.TABS || 30);
const { server, base } = await serveSite(site);
const browser = await launchChromium();
const root = browser.process().pid;

// Chromium's processes: the browser's and all its descendants.
function processes() {
  const parent = {};
  for (const p of fs.readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
    try {
      parent[p] = Number(fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
    } catch { /* the process ended meanwhile */ }
  }
  const ours = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [p, pp] of Object.entries(parent))
      if (ours.has(pp) && !ours.has(Number(p))) {
        ours.add(Number(p));
        grew = true;
      }
  }
  return [...ours];
}
function cpuSeconds() {
  let ticks = 0;
  for (const p of processes()) {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(f[11]) + Number(f[12]);
    } catch { /* the process ended meanwhile */ }
  }
  return ticks / 100;
}
function pssMegabytes() {
  let kb = 0;
  for (const p of processes()) {
    try {
      kb += Number(/Pss:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'))[1]);
    } catch { /* the process ended meanwhile */ }
  }
  return kb / 1024;
}
async function movieTab() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(base);
  await page.waitForSelector('body[data-ready]');
  const settle = () =>
    page.waitForFunction(() => document.body.dataset.answered === document.body.dataset.sent);
  for (const id of ['Button10', 'Button1', 'Button7']) {
    await page.click('#' + id);
    await settle();
  }
  return page;
}
// The page's main thread: the seconds its tasks took, from Chromium's own metrics.
async function mainThreadSeconds(page) {
  if (!page) return 0;
  page.cdp ??= await page.createCDPSession();
  await page.cdp.send('Performance.enable');
  const { metrics } = await page.cdp.send('Performance.getMetrics');
  return metrics.find(m => m.name === 'TaskDuration').value;
}
async function measure(what, visible) {
  const drawings = () => visible?.evaluate(() => Number(document.body.dataset.viewDrawings || 0));
  await new Promise(r => setTimeout(r, 1000));
  const [c0, d0, m0, t0] = [
    cpuSeconds(),
    await drawings(),
    pssMegabytes(),
    await mainThreadSeconds(visible),
  ];
  await new Promise(r => setTimeout(r, seconds * 1000));
  const [c1, d1, m1, t1] = [
    cpuSeconds(),
    await drawings(),
    pssMegabytes(),
    await mainThreadSeconds(visible),
  ];
  const rate = visible ? ((d1 - d0) / seconds).toFixed(0) : '-';
  const main = visible ? ((t1 - t0) / seconds).toFixed(2) : '-';
  console.log(
    `${what.padEnd(30)} ${((c1 - c0) / seconds).toFixed(2).padStart(6)} cores, ` +
      `main thread ${main.padStart(5)}, ` +
      `${rate.padStart(4)} drawings/s, memory ${m0.toFixed(0)} -> ${m1.toFixed(0)} MB`
  );
}
console.log(`${site}, ${seconds} s each`);
const idle = pssMegabytes();
console.log(`browser alone: ${idle.toFixed(0)} MB`);
const first = await movieTab();
await measure('1 visible movie', first);
const cover = await browser.newPage(); // brought to front: the movie's tab is hidden
await cover.bringToFront();
const hidden = await first.evaluate(() => document.hidden);
await measure(`1 hidden movie (${hidden ? 'hidden' : 'still visible'})`, null);
await cover.close();
const pages = [first];
for (let k = 1; k < tabs; k++) pages.push(await movieTab());
await measure(`${tabs} movies`, pages.at(-1));
await browser.close();
server.close();
