// The browser edition in Debian's chromium (headless, driven by puppeteer-core): the control
// states after each command, a message and its detail, a seeded Run against ljlab-run's
// numbers, the movie advancing and stopping, sweep points appearing. Screenshots go to
// build/web/screenshots. Exits 77 (skipped) when the site or the browser is missing, 1 under
// CI (LJLAB_CI=1).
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
  console.log('no site built (scripts/web.sh --build) or no chromium');
  process.exit(process.env.LJLAB_CI ? 1 : 77);
}
const { default: puppeteer, KnownDevices } = await import('puppeteer-core');
const shots = path.join(site, '..', 'screenshots');
fs.rmSync(shots, { recursive: true, force: true });
fs.mkdirSync(shots, { recursive: true });

// The site from a loopback server of the test's own, on a free port.
const types = {
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.html': 'text/html',
  '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname)
    .replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file)) {
    res.writeHead(404); res.end(); return;
  }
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
  [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
    .map(k => document.getElementById('Button' + k).disabled ? '0' : '1').join(''));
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
  for (let k = 0; k < 9; k++) {
    assert.equal(Number(results[7 + k]), Number(row[1 + k]), `result ${k}`);
  }
  await page.screenshot({ path: path.join(shots, 'run.png') });
  await page.setViewport({ width: 1920, height: 1080 });
  await page.screenshot({ path: path.join(shots, 'run-1920x1080.png') });
});

await check('a refused input shows the window message and detail, then focuses the field',
  async page => {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit1', 'abc');
  await click(page, 'Button1');
  const dialog = await page.$('[role=alertdialog]:not([hidden])');
  assert.ok(dialog);
  assert.equal(await page.$eval('#dialogText', e => e.textContent),
    'Invalid Input! Please Input again! All the inputs must be positive!');
  assert.equal(await page.$eval('#dialogDetail', e => e.textContent),
    "Density: 'abc' is not a number");
  assert.equal(await page.$$eval('#dialog button', bs => bs.length), 1);
  await page.screenshot({ path: path.join(shots, 'message.png') });
  await click(page, 'dialogOk');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit1');
});

await check('every input message is the window text, one at a time, in a modal dialog',
  async page => {
  await open(page);
  await click(page, 'Button10');
  const boxText = () => page.$eval('#dialogText', e => e.textContent);
  const invalid = 'Invalid Input! Please Input again! ';
  const cases = [
    // [field, text, button, message, focused field]
    ['Edit2', '300', 'Button1', invalid + 'The number of particles must not exceed 250!', 'Edit2'],
    ['Edit2', '50', 'Button1', null, null],
    ['Edit4', '0', 'Button4', invalid + 'The input must be a positive Integer!', 'Edit4'],
    ['Edit4', '10', 'Button4', null, null],
    ['Edit3', '-5', 'Button5', invalid + 'The input must be a positive integer!', 'Edit3'],
  ];
  for (const [id, text, button, message, focused] of cases) {
    await type(page, id, text);
    await click(page, button);
    if (!message) {
      assert.equal(await page.$('[role=alertdialog]:not([hidden])'), null, `${id} = ${text}`);
      continue;
    }
    assert.equal(await boxText(), message, `${id} = ${text}`);
    // The page behind the dialog takes no click while it is open.
    assert.equal(await page.evaluate(() => document.elementFromPoint(100, 100).id), 'overlay');
    await click(page, 'dialogOk');
    assert.equal(await page.evaluate(() => document.activeElement.id), focused);
  }
  // A time step far too large: the run ends with the equilibrium message and its numbers, as
  // the window's handlers do with the same seed and inputs.
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit13', '0.07');
  await type(page, 'Edit4', '100');
  await click(page, 'Button1');
  await click(page, 'Button4');
  assert.equal(await boxText(), 'System is not in equilibrium!Please reinitialize the system!');
  assert.match(await page.$eval('#dialogDetail', e => e.textContent), /E0/);
  await click(page, 'dialogOk');
  // A file that is no state file is refused with one error box naming the file as the
  // student chose it (not the worker's copy), and nothing changes.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-web-'));
  const chosen = "Amy's notes (2).state";
  fs.writeFileSync(path.join(dir, chosen), 'my notes\n');
  const before = await states(page);
  await (await page.$('#stateFile')).uploadFile(path.join(dir, chosen));
  await settle(page);
  assert.ok(await page.$('#dialog.error:not([hidden])'));
  assert.ok((await boxText()).startsWith(`state file '${chosen}', line 1: `), await boxText());
  await click(page, 'dialogOk');
  assert.equal(await states(page), before);
  fs.rmSync(dir, { recursive: true, force: true });
});

// A canvas's dark pixels: what is drawn on it (run in the page).
const darkPixels = id => {
  const c = document.getElementById(id);
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let n = 0;
  for (let k = 0; k < d.length; k += 4) if (d[k] < 200) n++;
  return n;
};
const inkedCanvas = (page, id) => page.evaluate(darkPixels, id);

await check('the movie advances and stops', async page => {
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await click(page, 'Button7');
  assert.equal(await states(page), '0010000101');
  await page.waitForFunction(() => charts.Chart2.series[0].points.length >= 30, { timeout: 20000 });
  await page.screenshot({ path: path.join(shots, 'movie.png') });
  // Both charts show their axes, the P-T chart without points too.
  for (const id of ['Chart1', 'Chart2']) {
    assert.ok((await inkedCanvas(page, id)) > 500, `${id} is drawn during the movie`);
  }
  await click(page, 'Button8');
  const stopped = await page.evaluate(() => charts.Chart2.series[0].points.length);
  await new Promise(r => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => charts.Chart2.series[0].points.length), stopped);
  assert.equal(await states(page), '0111111111');
});

// The view's dark pixels: the particles drawn.
const inked = page => inkedCanvas(page, 'image1');

await check('a movie that blows up leaves its last picture behind the error box', async page => {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit1', '0.8');
  await type(page, 'Edit13', '0.05');
  await type(page, 'Edit4', '100');
  await click(page, 'Button1');
  // The configuration is drawn in an animation frame after its journal (an earlier drawing,
  // of the empty view, does not count): wait for its ink.
  await page.waitForFunction(`(${darkPixels})('image1') > 1000`, { timeout: 20000 });
  const drawn = await inked(page);
  await click(page, 'Button7');
  await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: 20000 });
  const text = await page.$eval('#dialogText', e => e.textContent);
  assert.equal(text, 'Invalid floating point operation');
  // Whatever the box's tick sent is applied and drawn two animation frames later.
  await settle(page);
  await page.evaluate(() =>
    new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
  assert.equal(await inked(page), drawn);
  await page.screenshot({ path: path.join(shots, 'blown-up-movie.png') });
});

// A fresh page's sweep of 20 + 20 steps a point, stopped once it has `points` points.
async function sweepUntil(page, points) {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit3', '20');
  await click(page, 'Button1');
  await click(page, 'Button5');
  await page.waitForFunction(n => charts.Chart1.series[0].points.length >= n, { timeout: 20000 },
    points);
  await click(page, 'Button9');
}

await check('a sweep adds points until it is stopped', async page => {
  await sweepUntil(page, 5);
  assert.equal(await states(page), '1111111111');
  await page.screenshot({ path: path.join(shots, 'sweep.png') });
});

await check('the lab record and the state download as the window saves them, and load back',
  async page => {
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
  assert.equal(rows[0].split(',').length, 36);
  assert.equal(rows[1].split(',')[1], 'Initial Configuration');
  const state = await menu('Save State…');
  assert.equal(state.name, 'ljlab.state');
  // The same state saved by ljlab-run after the same seeded run has the same particles.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-web-'));
  execFileSync(ljlabRun,
    ['run', '--seed', '1', '--runs', '1', '--save-state', path.join(dir, 'run.state')]);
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

// Picks an item of the lab's menu bar or of a control's context menu.
async function labMenu(page, caption) {
  const [item] = await page.$$(`xpath/.//nav[@id="labMenu"]/button[text()="${caption}"]`);
  await item.click();
  await settle(page);
}
async function contextMenu(page, id, caption) {
  await page.click('#' + id, { button: 'right' });
  const [item] = await page.$$(`xpath/.//div[@id="contextMenu"]/button[text()="${caption}"]`);
  assert.ok(item, `${id} offers "${caption}"`);
  await page.evaluate(() => { window.lastDownload = undefined; });
  await item.click();
  await settle(page);
}
const download = page => page.waitForFunction(() => window.lastDownload)
  .then(() => page.evaluate(() => window.lastDownload));
const csvRows = text => text.trim().split('\n').map(l => l.split(','));

// What a distribution shows (run in the page): the pixels of its blue curve inside the plot
// area, whether the last drawing was of the points the chart holds now (every change marks
// the chart for its next frame), and a fingerprint of the picture.
const shownDistribution = id => {
  const chart = charts[id], canvas = chart.canvas, scale = canvas.width / chart.width;
  const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const [left, top, right, bottom] =
    [62, 48, chart.width - 24, chart.height - 44].map(v => Math.round(v * scale));
  let curve = 0;
  for (let y = top; y < bottom; y++) for (let x = left; x < right; x++) {
    const k = 4 * (y * canvas.width + x);
    if (shown[k] < 80 && shown[k + 1] < 80 && shown[k + 2] > 150) curve++;
  }
  let print = 2166136261;
  for (let k = 0; k < 4 * canvas.width * (bottom + 1); k++) {
    print = Math.imul(print ^ shown[k], 16777619) >>> 0;
  }
  return { curve, asHeld: !chart.dirty, print };
};
// Waits until both distributions show what they hold, a curve in each; their fingerprints.
async function distributionsDrawn(page) {
  const ids = ['SpeedChart', 'PairChart'];
  const shown = () => page.evaluate(`${JSON.stringify(ids)}.map(id => (${shownDistribution})(id))`);
  await page.waitForFunction(`${JSON.stringify(ids)}.every(id => {
    const s = (${shownDistribution})(id);
    return s.asHeld && s.curve > 100;
  })`, { timeout: 20000 }).catch(async error => {
    error.message += `: the distributions show ${JSON.stringify(await shown())}`;
    throw error;
  });
  return (await shown()).map(s => s.print);
}
// Does `act`, and while the panel is open waits for the measurements it causes.
async function measuredAfter(page, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.measured || 0));
  await act();
  if (await page.$eval('#Measurements', e => e.hidden)) return;
  await page.waitForFunction(n => Number(document.body.dataset.measured) > n, { timeout: 10000 },
    before);
  await settle(page);
}

await check('the Measurements panel shows the run as ljlab-run measures it', async page => {
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await labMenu(page, 'Show Measurements…');
  assert.equal(await page.$eval('#Measurements', e => e.hidden), false);
  const before = await page.evaluate(() => Number(document.body.dataset.measured));
  await click(page, 'Button4');
  await page.waitForFunction(n => Number(document.body.dataset.measured) > n, { timeout: 5000 },
    before);
  await settle(page);
  const table = Object.fromEntries(await page.$$eval('#MeasurementsTable tbody tr',
    rows => rows.map(r => [r.cells[0].textContent, r.cells[1].textContent])));
  assert.equal(table.Shown, 'the last run');
  assert.equal(table['Particles N'], '50');
  assert.equal(table['Temperature T'], await value(page, 'Edit5'));
  assert.equal(table['Random seed'], '1');
  // The speed table of the panel is ljlab-run's of the same seeded run (its g(r) ends at 5,
  // the panel's at half the shorter box side: only the header is shared).
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-web-'));
  execFileSync(ljlabRun, ['run', '--seed', '1', '--runs', '1', '--speeds', path.join(dir, 's.csv'),
    '--rdf', path.join(dir, 'g.csv')]);
  const withoutRun = file => fs.readFileSync(path.join(dir, file), 'utf8').trim().split('\n')
    .map(l => l.replace(/^[^,]*,/, ''));
  const shown = await page.evaluate(
    () => [charts.SpeedChart.dataTable, charts.PairChart.dataTable]);
  assert.deepEqual(shown[0].trim().split('\n'), withoutRun('s.csv'));
  assert.equal(shown[1].split('\n')[0], withoutRun('g.csv')[0]);
  fs.rmSync(dir, { recursive: true, force: true });
  const drawn = await page.evaluate(() => ({
    speeds: charts.SpeedChart.find('speeds').points.length,
    curve: charts.SpeedChart.find('maxwell').points.length,
    pairs: charts.PairChart.find('pairs').points.length,
    core: charts.PairChart.find('hardCore').name,
  }));
  assert.equal(drawn.speeds, 2 * (shown[0].trim().split('\n').length - 1));
  assert.equal(drawn.curve, 121);
  assert.equal(drawn.pairs, shown[1].trim().split('\n').length - 1);
  assert.equal(drawn.core, 'hard core r = 0.9');
  await page.setViewport({ width: 1280, height: 1300 });
  await page.screenshot({ path: path.join(shots, 'measurements.png'), fullPage: true });
  // The panel follows the movie while it is open, and stops sampling when it closes.
  await click(page, 'Button7');
  const during = await page.evaluate(() => Number(document.body.dataset.measured));
  await page.waitForFunction(n => Number(document.body.dataset.measured) > n + 2,
    { timeout: 10000 }, during);
  await measuredAfter(page, () => click(page, 'Button8'));
  await distributionsDrawn(page); // the last movie frame's
  await click(page, 'measurementsClose');
  assert.equal(await page.$eval('#Measurements', e => e.hidden), true);
});

await check('the Measurements panel equilibrates at a temperature, a row of the record',
  async page => {
  await open(page);
  await labMenu(page, 'Show Measurements…');
  const group = await page.$eval('#EquilibrateGroup', g => g.title);
  assert.match(group, /Berendsen/);
  assert.match(group, /velocity-Verlet/);
  // Before a configuration: a plain message, and nothing else.
  await click(page, 'EquilibrateButton');
  assert.ok(await page.$('[role=alertdialog]:not([hidden])'));
  assert.match(await page.$eval('#dialogText', e => e.textContent), /Initial Configuration/);
  await click(page, 'dialogOk');
  await click(page, 'Button10');
  await click(page, 'Button1');
  await type(page, 'EquilibrateTemperature', '0.5');
  await type(page, 'EquilibrateSteps', '400');
  await measuredAfter(page, () => click(page, 'EquilibrateButton'));
  assert.equal(await page.$('[role=alertdialog]:not([hidden])'), null);
  // The configuration's own measurements may come in first: wait for the equilibration's.
  const shown = () => [...document.querySelectorAll('#MeasurementsTable tbody tr')]
    .find(r => r.cells[0].textContent === 'Shown')?.cells[1].textContent;
  await page.waitForFunction(`(${shown})() === 'the last equilibration'`, { timeout: 10000 })
    .catch(async error => {
      error.message += ': the table shows ' + await page.evaluate(shown);
      throw error;
    });
  await click(page, 'Button4');
  await page.evaluate(() => {
    window.lastCopy = undefined;
    worker.postMessage({ recordText: true });
  });
  await page.waitForFunction(() => window.lastCopy !== undefined);
  const rows = csvRows(await page.evaluate(() => window.lastCopy));
  const column = name => rows[0].indexOf(name);
  assert.deepEqual(rows.slice(1).map(r => r[1]), ['Initial Configuration', 'Equilibration', 'Run']);
  assert.equal(rows[2][column('temperature_target')], '0.5');
  assert.equal(rows[2][column('TimeToEquilibrium')], '400');
  assert.equal(rows[2][column('# of Time Intervals')], '');
  // Its temperature: K0/N near the target after a few hundred coupled steps.
  const K0 = Number(rows[2][column('K0')]);
  assert.ok(Math.abs(K0 / 50 / 0.5 - 1) < 0.1, `K0/N ${K0 / 50}`);
});

await check('on an iPad the Equilibrate group takes a finger', async page => {
  await page.emulate(KnownDevices['iPad Mini']);
  await open(page);
  await labMenu(page, 'Show Measurements…');
  const heights = await page.$$eval('#EquilibrateGroup input, #EquilibrateGroup button',
    es => es.map(e => [e.id, Math.round(e.getBoundingClientRect().height)]));
  assert.equal(heights.length, 3);
  for (const [id, height] of heights) assert.ok(height >= 44, `${id}: ${height} px`);
});

for (const [order, steps] of [
  ['a Run, then the panel opened', ['run', 'panel']],
  ['the panel opened, then a Run', ['panel', 'run']],
]) {
  await check(`the Measurements panel draws ${order}, and the next run in its place`,
    async page => {
    await open(page);
    await click(page, 'Button10');
    await type(page, 'Edit4', '2000'); // runs long enough for collisions to change the speeds
    await click(page, 'Button1');
    const act = { run: () => click(page, 'Button4'),
      panel: () => labMenu(page, 'Show Measurements…') };
    for (const step of steps) await measuredAfter(page, act[step]);
    const first = await distributionsDrawn(page);
    await measuredAfter(page, act.run);
    const second = await distributionsDrawn(page);
    assert.notEqual(second[0], first[0], 'the second run\'s speeds are drawn');
    assert.notEqual(second[1], first[1], 'the second run\'s g(r) is drawn');
    // A sweep point's distributions replace the run's.
    await type(page, 'Edit3', '200');
    await measuredAfter(page, () => click(page, 'Button5'));
    await page.waitForFunction(() => charts.Chart1.series[0].points.length >= 1);
    await click(page, 'Button9');
    const point = await distributionsDrawn(page);
    assert.notEqual(point[0], second[0], 'the sweep point\'s speeds are drawn');
  });
}

await check('a long sweep keeps 1000 points a series and its data say how many were dropped',
  async page => {
  await open(page);
  await click(page, 'Button10');
  await type(page, 'Edit3', '1');
  await click(page, 'Button1');
  await click(page, 'Button5');
  // 1500 ticks of the sweep in the worker as fast as they run (the timer's would take 15 s).
  const [worker] = page.workers();
  /* global timers, tickJournal, lab, flush */ // the worker's
  await worker.evaluate(() => {
    for (let k = 0; k < 1500 && timers.Timer2; k++) tickJournal(lab.tick('Timer2'));
    flush();
  });
  await click(page, 'Button9');
  const series = await page.evaluate(() =>
    charts.Chart1.series.map(s => ({ kept: s.points.length, dropped: s.dropped })));
  const [pressure, mechanical] = series;
  assert.ok(pressure.kept <= 1000 && pressure.kept > 500, `${pressure.kept} points kept`);
  assert.ok(pressure.kept + pressure.dropped > 1500);
  assert.deepEqual(mechanical, pressure);
  await contextMenu(page, 'Chart1', 'Save Data…');
  const lines = (await download(page)).text.trim().split('\n');
  assert.equal(lines.length, pressure.kept + 2); // the header, the points, the count
  assert.equal(lines.at(-1), `# (Pflux + Pvirial)/2: ${pressure.dropped} of ` +
    `${pressure.kept + pressure.dropped} points dropped to keep the chart small; ` +
    'the rest are evenly spaced');
  await click(page, 'Button6');
  assert.deepEqual(await page.evaluate(() => charts.Chart1.series.map(s => s.dropped)), [0, 0]);
});

await check('chart pictures and data download as the window exports them', async page => {
  await sweepUntil(page, 3);
  await contextMenu(page, 'Chart1', 'Save Data…');
  const data = await download(page);
  assert.equal(data.name, 'pressure-vs-temperature.csv');
  const rows = csvRows(data.text);
  assert.deepEqual(rows[0], ['series', 'x', 'y']);
  // The points are ljlab-run's sweep points of the same seed, bit for bit.
  const points = rows.length - 1;
  const sweep = execFileSync(ljlabRun,
    ['sweep', '--seed', '1', '--points', String(points), '--equilibrate', '20'])
    .toString().split('\n').filter(l => l && !l.startsWith('#')).map(l => l.split(','));
  const [tColumn, pColumn] = ['chart_temperature', 'chart_pressure'].map(c => sweep[0].indexOf(c));
  const expected = sweep.slice(1).map(r => [Number(r[tColumn]), Number(r[pColumn])])
    .sort((a, b) => a[0] - b[0]);
  assert.deepEqual(rows.slice(1).map(r => [Number(r[1]), Number(r[2])]), expected);
  assert.ok(rows.slice(1).every(r => r[0] === '(Pflux + Pvirial)/2'));
  // The picture: three times the chart's size, its points in red.
  await contextMenu(page, 'Chart1', 'Save Image…');
  await page.waitForFunction(() => window.lastDownload);
  const png = await page.evaluate(async () => {
    const bitmap = await createImageBitmap(new Blob([window.lastDownloadBytes]));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const pixels = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let red = 0;
    for (let k = 0; k < pixels.length; k += 4) {
      if (pixels[k] > 240 && pixels[k + 1] < 30 && pixels[k + 2] < 30) red++;
    }
    return { name: window.lastDownload.name, width: bitmap.width, height: bitmap.height, red };
  });
  assert.deepEqual([png.name, png.width, png.height],
    ['pressure-vs-temperature.png', 3 * 376, 3 * 247]);
  // Each point a disc of 21 pixels across.
  assert.ok(png.red > points * 100, `${png.red} red pixels`);
  await contextMenu(page, 'Chart1', 'Save Image as SVG…');
  const svg = await download(page);
  const drawing = await page.evaluate(text => {
    const d = new DOMParser().parseFromString(text, 'image/svg+xml');
    return { circles: d.querySelectorAll('circle[fill="#ff0000"]').length,
      texts: [...d.querySelectorAll('text')].map(t => t.textContent) };
  }, svg.text);
  assert.equal(drawing.circles, points);
  assert.ok(drawing.texts.includes('Pressure Vs Temperature'));
  assert.ok(drawing.texts.includes('temperature'));
  // The ideal-gas line at the configuration's density, as the window draws it.
  await contextMenu(page, 'Chart1', 'Show Ideal Gas P = nT');
  const line = await page.evaluate(() => charts.Chart1.line);
  assert.match(line.label, /^nT, n = 0\.05\d*$/);
  assert.ok(Math.abs(line.slope - 0.05) < 0.005);
  await page.screenshot({ path: path.join(shots, 'sweep-with-ideal-gas.png') });
});

await check('explanations are tooltips and descriptions, and Tab follows the design',
  async page => {
  await open(page);
  const edit1 = await page.$eval('#Edit1', e => ({
    title: e.title,
    described: document.getElementById(e.getAttribute('aria-describedby')).textContent,
  }));
  assert.match(edit1.title, /^Density\n\nHow crowded the particles are/);
  assert.match(edit1.described, /^How crowded the particles are/);
  assert.match(await page.$eval('#Button4', e => e.title), /^Run\n\n/);
  assert.match(await page.$eval('#Chart1', e => e.title), /pressure/);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await click(page, 'Button4');
  assert.match(await page.$eval('#Edit5', e => e.title),
    /^Temperature = 2\.11\n\nHow hot the fluid is/);
  // Every enabled control in the design's keyboard order (Initial Configuration is off).
  await page.focus('#Edit1');
  const order = ['Edit1'];
  const design = ['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10',
    'Button2', 'Edit11', 'Button3', 'Button4', 'Button5', 'Edit12', 'Chart1', 'Button6', 'Chart2',
    'Button7', 'Button8', 'Button9', 'Edit3', 'Edit13', 'Edit14', 'Button10', 'Memo1', 'Edit15',
    'Edit16'];
  while (order.length < design.length) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, design);
  // The chart's menu from the keyboard.
  await page.focus('#Chart2');
  await page.keyboard.down('Shift');
  await page.keyboard.press('F10');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Save Image…');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Chart2');
});

await check('under a decimal-comma language the page reads and writes numbers as the window does',
  async page => {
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

await check('after one visit the page opens with the server gone, and it can be installed',
  async page => {
  await open(page);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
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

// What the closed lab shows and would answer with: its fields, the worker's journals, the
// events sent, a box, a menu, the panel, a download, copied results, the file chooser.
const closedLab = page => page.evaluate(() => ({
  fields: [...document.querySelectorAll('#form input')].map(e => e.value),
  sent: document.body.dataset.sent, journals: document.body.dataset.journals,
  box: document.getElementById('dialog').hidden,
  menu: document.getElementById('contextMenu').hidden,
  panel: document.getElementById('Measurements').hidden,
  download: window.lastDownload?.name ?? null, results: window.lastResults ?? null,
  chooser: window.chooserClicks,
}));

await check('after Exit nothing but Start again answers', async page => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-web-'));
  const hundred = path.join(dir, 'hundred.state');
  execFileSync(ljlabRun,
    ['run', '--seed', '1', '--particles', '100', '--runs', '1', '--save-state', hundred]);
  await page.emulate(KnownDevices['iPhone 13']); // a phone, driven by mouse and keyboard too
  await open(page);
  await click(page, 'Button10');
  await click(page, 'Button1');
  // An explanation and a menu open when Exit comes are closed by it.
  await page.focus('#Edit4');
  await page.keyboard.press('F1');
  await page.focus('#Chart2');
  await page.keyboard.down('Shift');
  await page.keyboard.press('F10');
  await page.keyboard.up('Shift');
  assert.deepEqual(await page.$$eval('#explanation, #contextMenu', es => es.map(e => e.hidden)),
    [false, false]);
  await page.$eval('#Button3', b => b.click());
  await settle(page);
  assert.deepEqual(await page.$$eval('#explanation, #contextMenu', es => es.map(e => e.hidden)),
    [true, true]);
  assert.equal(await page.$eval('#closed', e => e.hidden), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'startAgain');
  await page.$eval('#stateFile', e => {
    window.chooserClicks = 0;
    e.addEventListener('click', () => window.chooserClicks++);
  });
  const before = await closedLab(page);
  assert.equal(await value(page, 'Edit2'), '50');
  // The lab bar, the menus by a right click and by their buttons.
  for (const caption of ['Copy Results', 'Save State…', 'Load State…', 'Show Measurements…']) {
    const [item] = await page.$$(`xpath/.//nav[@id="labMenu"]/button[text()="${caption}"]`);
    await item.click();
  }
  await page.click('#image1', { button: 'right' });
  await page.click('#Chart1', { button: 'right' });
  await page.click('.menuButton[data-for="image1"]');
  // The keyboard: the shortcuts, and Tab keeps to Start again.
  await page.keyboard.down('Control');
  await page.keyboard.press('m');
  await page.keyboard.up('Control');
  await page.keyboard.press('F1');
  for (let k = 0; k < 4; k++) {
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('[inert]')), null);
  }
  // A state file given to the chooser or dropped on the view (the page's own drop, not the
  // browser's, which would open the file in the page's place).
  await page.evaluate(() =>
    window.addEventListener('drop', e => { window.dropRefused = e.defaultPrevented; }));
  await (await page.$('#stateFile')).uploadFile(hundred);
  const view = await (await page.$('#image1')).boundingBox();
  const at = { x: view.x + view.width / 2, y: view.y + view.height / 2 };
  const dropped = { items: [], files: [hundred], dragOperationsMask: 1 };
  await page.mouse.dragEnter(at, dropped);
  await page.mouse.dragOver(at, dropped);
  await page.mouse.drop(at, dropped);
  await page.waitForFunction(() => window.dropRefused !== undefined, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.dropRefused), true);
  await settle(page);
  assert.deepEqual(await closedLab(page), before);
  assert.equal(await page.$eval('#explanation', e => e.hidden), true);
  assert.equal(await page.evaluate(() => document.title), 'ljlab (closed)');
  await page.screenshot({ path: path.join(shots, 'phone-closed.png') });
  // Start again: a fresh lab, none of it inert, that loads the same file.
  await Promise.all([page.waitForNavigation(), page.click('#startAgain')]);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  assert.equal(await page.$$eval('[inert]', es => es.length), 0);
  await click(page, 'Button10');
  await click(page, 'Button1');
  await (await page.$('#stateFile')).uploadFile(hundred);
  await settle(page);
  assert.equal(await value(page, 'Edit2'), '100');
  fs.rmSync(dir, { recursive: true, force: true });
});

const { touchChecks } = await import('./touch_checks.mjs');
await touchChecks({ check, open, settle, shots, value, distributionsDrawn });
const { readmeChecks } = await import('./readme_checks.mjs');
await readmeChecks({ check, open, settle, shots });

await browser.close();
server.close();
process.exit(failures ? 1 : 0);
