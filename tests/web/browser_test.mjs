// The browser edition in Debian's chromium (headless, driven by puppeteer-core): the control
// states after each command, a message and its detail, a seeded Run against ljlab-run's
// numbers, the movie advancing and stopping, sweep points appearing. Screenshots go to
// build/web/screenshots. Exits 77 (skipped) when the site or the browser is missing.
// Usage: node browser_test.mjs SITE_DIR LJLAB_RUN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [siteArg, ljlabRun] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
const chromium = '/usr/bin/chromium';
if (!site || !fs.existsSync(path.join(site, 'ljlab.wasm')) || !fs.existsSync(chromium)) {
  console.log('skipped: no site built or no chromium');
  process.exit(77);
}
const { default: puppeteer } = await import('puppeteer-core');
const shots = path.join(site, '..', 'screenshots');
fs.rmSync(shots, { recursive: true, force: true });
fs.mkdirSync(shots, { recursive: true });

// The site from a loopback server of the test's own, on a free port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--window-size=1280,800'],
});
let failures = 0;
async function check(name, body) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  try {
    await body(page);
    console.log(`ok - ${name}`);
  } catch (error) {
    failures++;
    console.log(`not ok - ${name}\n${error.stack}`);
    await page.screenshot({ path: path.join(shots, `failed-${name.replace(/\W+/g, '-')}.png`) });
  } finally {
    await page.close();
  }
}

async function open(page, query = '?seed=1') {
  await page.goto(base + 'index.html' + query);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
}
// Waits until the worker has answered every event sent so far: the page counts the events
// it sends and the worker's answers to them.
async function settle(page) {
  await page.waitForFunction(() => document.body.dataset.answered === document.body.dataset.sent,
    { timeout: 20000 });
}
async function click(page, id) { await page.click('#' + id); await settle(page); }
async function type(page, id, text) {
  await page.click('#' + id, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.type('#' + id, text);
  await settle(page);
}
const states = page => page.evaluate(() =>
  [1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map(k => document.getElementById('Button' + k).disabled ? '0' : '1').join(''));
const value = (page, id) => page.$eval('#' + id, e => e.value);

await check('controls are found by their captions and start as the window does', async page => {
  const started = Date.now();
  await open(page);
  console.log(`# the page was ready ${Date.now() - started} ms after navigation`);
  const labels = await page.$$eval('#form label', ls => ls.map(l => [l.htmlFor, l.textContent]));
  const captions = Object.fromEntries(labels);
  assert.equal(captions.Edit1, 'Density');
  assert.equal(captions.Edit2, '# of Particles');
  assert.equal(captions.Edit16, 'Virial/2T');
  assert.equal(labels.length, 16);
  assert.equal(await value(page, 'Edit1'), '0.05');
  assert.equal(await value(page, 'Edit3'), '500');
  assert.equal(await states(page), '0010000001');
  assert.equal(await page.$eval('#Button4', b => b.textContent), 'Run');
  await click(page, 'Button10');
  assert.equal(await states(page), '1110000001');
  assert.equal(await page.$eval('#Memo1', m => m.hidden), false);
  await click(page, 'Button1');
  assert.equal(await states(page), '0111111111');
  await page.screenshot({ path: path.join(shots, 'initial-configuration.png') });
});

await check('a seeded Run gives ljlab-run numbers, bit for bit', async page => {
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await click(page, 'Button4');
  assert.equal(await value(page, 'Edit12'), '0.02');
  await page.evaluate(() => worker.postMessage({ results: true }));
  await page.waitForFunction(() => window.lastResults !== undefined);
  const results = (await page.evaluate(() => window.lastResults)).split('\n')[1].split('\t');
  const csv = execFileSync(ljlabRun, ['run', '--seed', '1', '--runs', '1']).toString()
    .split('\n').filter(l => l && !l.startsWith('#'));
  const row = csv[1].split(',');
  for (let k = 0; k < 9; k++) assert.equal(Number(results[7 + k]), Number(row[1 + k]), `result ${k}`);
  await page.screenshot({ path: path.join(shots, 'run.png') });
  await page.setViewport({ width: 1920, height: 1080 });
  await page.screenshot({ path: path.join(shots, 'run-1920x1080.png') });
});

await check('a refused input shows the window message and detail, then focuses the field', async page => {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit1', 'abc');
  await click(page, 'Button1');
  const dialog = await page.$('[role=alertdialog]:not([hidden])');
  assert.ok(dialog);
  assert.equal(await page.$eval('#dialogText', e => e.textContent),
    'Invalid Input! Please Input again! All the inputs must be positive!');
  assert.equal(await page.$eval('#dialogDetail', e => e.textContent), "Density: 'abc' is not a number");
  assert.equal(await page.$$eval('#dialog button', bs => bs.length), 1);
  await page.screenshot({ path: path.join(shots, 'message.png') });
  await click(page, 'dialogOk');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit1');
});

await check('the movie advances and stops', async page => {
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await click(page, 'Button7');
  assert.equal(await states(page), '0010000101');
  await page.waitForFunction(() => charts.Chart2.series[0].points.length >= 30, { timeout: 20000 });
  await page.screenshot({ path: path.join(shots, 'movie.png') });
  await click(page, 'Button8');
  const stopped = await page.evaluate(() => charts.Chart2.series[0].points.length);
  await new Promise(r => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => charts.Chart2.series[0].points.length), stopped);
  assert.equal(await states(page), '0111111111');
});

await check('a sweep adds points until it is stopped', async page => {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit3', '20');
  await click(page, 'Button1');
  await click(page, 'Button5');
  await page.waitForFunction(() => charts.Chart1.series[0].points.length >= 5, { timeout: 20000 });
  await click(page, 'Button9');
  assert.equal(await states(page), '1111111111');
  await page.screenshot({ path: path.join(shots, 'sweep.png') });
});

await check('the lab record and the state download as the window saves them, and load back', async page => {
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await click(page, 'Button4');
  const menu = async caption => {
    const [item] = await page.$$(`xpath/.//nav[@id="labMenu"]/button[text()="${caption}"]`);
    await item.click();
    await settle(page);
    return page.evaluate(() => window.lastDownload);
  };
  const record = await menu('Save Lab Record…');
  assert.equal(record.name, 'lab-record.csv');
  const rows = record.text.trim().split('\n');
  assert.equal(rows.length, 3); // header, the configuration, the run
  assert.equal(rows[0].split(',').length, 33);
  assert.equal(rows[1].split(',')[1], 'Initial Configuration');
  const state = await menu('Save State…');
  assert.equal(state.name, 'ljlab.state');
  // The same state saved by ljlab-run after the same seeded run has the same particles.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-web-'));
  execFileSync(ljlabRun, ['run', '--seed', '1', '--runs', '1', '--save-state', path.join(dir, 'run.state')]);
  const body = text => text.split('\n').filter(l => l && !l.startsWith('#'));
  assert.deepEqual(body(state.text), body(fs.readFileSync(path.join(dir, 'run.state'), 'utf8')));
  // Loaded back after another run: the next run gives the first run's second run.
  await click(page, 'Button4');
  const second = await value(page, 'Edit5');
  const chooser = await page.$('#stateFile');
  fs.writeFileSync(path.join(dir, 'back.state'), state.text);
  await chooser.uploadFile(path.join(dir, 'back.state'));
  await settle(page);
  assert.equal(await states(page), '0111111111');
  await click(page, 'Button4');
  assert.equal(await value(page, 'Edit5'), second);
  fs.rmSync(dir, { recursive: true, force: true });
});

await check('under a decimal-comma language the page reads and writes numbers as the window does', async page => {
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
  });
  await open(page);
  assert.equal(await value(page, 'Edit1'), '0,05');
  assert.equal(await value(page, 'Edit13'), '0,002');
  await click(page, 'Button10');
  await type(page, 'Edit1', '0.05');
  await click(page, 'Button1');
  assert.equal(await page.$eval('#dialogDetail', e => e.textContent),
    "Density: '0.05': in this language setting the decimal separator is ','");
  await click(page, 'dialogOk');
  await type(page, 'Edit1', '0,05');
  await click(page, 'Button1');
  await click(page, 'Button4');
  assert.equal(await value(page, 'Edit12'), '0,02');
});

await check('after one visit the page opens with the server gone', async page => {
  await open(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload(); // the service worker now serves the page
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  await click(page, 'Button10');
  await click(page, 'Button1');
  assert.equal(await states(page), '0111111111');
  await page.setOfflineMode(false);
});

await browser.close();
server.close();
process.exit(failures ? 1 : 0);
