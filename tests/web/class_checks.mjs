// The teacher's page over the real ljlab-class on loopback, in Debian's chromium (headless,
// driven by puppeteer-core): an activity made through the form, its code and link listed,
// hand-ins (one under a hostile name) arriving in the table without a reload and shown as
// text, the CSV downloaded, a student deleted, the activity closed against hand-ins, the
// layout on a phone, and the page without the token; then a class's genuine records (made by
// the page's module): the class P-T chart read back from its data and its pixels, one
// student's record, the QR code and the projector's view, the records exported, and the
// layouts of a projector and a phone. Screenshots go to
// build/web/screenshots/teacher-*.png. Exits 77 (skipped) when the server, the site or the
// browser is missing, 1 under CI (LJLAB_CI=1).
// Usage: node class_checks.mjs LJLAB_CLASS SITE_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { labRecord, recordRows, withCell } from './lab_records.mjs';
import { apiCaller, classCheckSetting, startServer } from './class_server.mjs';

const { tool, site, chromium, puppeteer, KnownDevices, shots, scratch } =
  await classCheckSetting('teacher');

// The server on a free loopback port, in a data folder of its own.
const { server, base, token } = await startServer(tool, site, path.join(scratch, 'data'));
const call = apiCaller(base, token);

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--window-size=1366,768'],
});
let failures = 0;
async function check(name, body) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  try {
    await body(page);
    console.log(`ok - ${name}`);
  } catch (error) {
    failures++;
    console.log(`not ok - ${name}\n${error.stack}`);
    const shot = `teacher-failed-${name.replace(/\W+/g, '-')}.png`;
    await page.screenshot({ path: path.join(shots, shot) });
  } finally {
    await page.close();
  }
}

// The page opened with the token; what it asks of other origins, the alerts it shows and the
// errors it logs are kept for the checks.
async function openTeacher(page) {
  const seen = { foreign: [], alerts: [], errors: [] };
  page.on('request', r => { if (!r.url().startsWith(base + '/')) seen.foreign.push(r.url()); });
  // A refused call is logged as a failed load; a refusal by the page's policy is not.
  page.on('console', m => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) {
      seen.errors.push(m.text());
    }
  });
  page.on('pageerror', e => seen.errors.push(e.message));
  page.on('dialog', d => {
    if (d.type() === 'confirm') {
      d.accept();
    } else {
      seen.alerts.push(d.message());
      d.dismiss();
    }
  });
  await page.goto(`${base}/teacher#${token}`);
  await page.waitForSelector('body[data-ready]', { timeout: 10000 });
  return seen;
}
const rowsShown = (page, count) => page.waitForFunction(
  n => document.querySelectorAll('#handins tbody tr').length === n, { timeout: 15000 }, count);
const table = page => page.$$eval('#handins tbody tr', rows => rows.map(r =>
  Object.fromEntries(['student', 'rows', 'verdict'].map(c => [c, r.querySelector('.' + c)
    .textContent]))));
const hostile = '<img src=x onerror=alert(1)>';
// A lab record's CSV text: its header, then `rows` runs.
const record = rows => 'sequence,what,Density\n' +
  Array.from({ length: rows }, (_, k) => `${k + 1},Run,0.3\n`).join('');
let code = '';

await check('the teacher makes an activity through the form and sees it listed', async page => {
  const seen = await openTeacher(page);
  assert.equal(await page.evaluate(() => location.hash), '', 'the token leaves the address bar');
  await page.type('#title', 'Gas at n = 0.3');
  await page.type('#instructions', 'Run three times; hand in your record.');
  await page.type('#preset-density', '5');
  await page.click('#lock-density');
  await page.type('#preset-particles', '50');
  await page.click('#create');
  await page.waitForSelector('#formError:not([hidden])');
  const refusal = await (await call('POST', '', {
    title: 'Gas at n = 0.3', instructions: '', inputs: { density: 5, particles: 50 },
    locked: ['density'], seed: 1 })).json();
  assert.equal(await page.$eval('#formError', e => e.textContent), refusal.error,
    "a 400 shows the server's own message");
  await page.click('#preset-density', { clickCount: 3 });
  await page.type('#preset-density', '0.3');
  await page.click('#seed', { clickCount: 3 });
  await page.type('#seed', '7');
  await page.click('#create');
  await page.waitForSelector('#activityList .activity');
  const [made] = await (await call('GET', '')).json();
  code = made.code;
  assert.deepEqual([made.title, made.inputs, made.locked, made.seed, made.open],
    ['Gas at n = 0.3', { density: 0.3, particles: 50 }, ['density'], 7, true]);
  const listed = await page.$eval('.activity', e => [e.querySelector('h3').textContent,
    e.querySelector('.code').textContent, e.querySelector('.link').href,
    e.querySelector('.state').textContent]);
  assert.deepEqual(listed, ['Gas at n = 0.3', code, `${base}/a/${code}`, 'open']);
  assert.equal(await page.$eval('#formError', e => e.hidden), true);
  assert.deepEqual(seen, { foreign: [], alerts: [], errors: [] });
});

await check('hand-ins arrive without a reload, shown as text; CSV, delete and close',
  async page => {
  assert.ok(code, 'the activity of the check before');
  const seen = await openTeacher(page);
  await page.click(`.activity[data-code="${code}"] .show`);
  await page.evaluate(() => { window.notReloaded = true; });
  const students = [['Ada', 1], ['Ben', 2], [hostile, 3]];
  for (const [k, [student, rows]] of students.entries()) {
    const answer = await call('POST', `/${code}/handins`,
      { student, client_id: 'client-' + k, record: record(rows) }, {});
    assert.equal(answer.status, 201, student);
  }
  await rowsShown(page, 3);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  const verdicts = (await (await call('GET', `/${code}/handins`)).json()).map(h => h.verdict);
  assert.deepEqual(await table(page), students.map(([student, rows], k) => ({
    student, rows: String(rows),
    verdict: verdicts[k] === null ? 'checking…'
      : ({ true: 'reproduced', false: 'does not reproduce' })[verdicts[k].reproduced] ||
        'not checked' })));
  assert.equal(await page.$$eval('img:not(.qr)', images => images.length), 0,
    'the name stays text');
  await page.screenshot({ path: path.join(shots, 'teacher-chromebook.png'), fullPage: true });

  const downloads = path.join(scratch, 'downloads');
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#downloadCsv');
  const file = path.join(downloads, code + '.csv');
  for (let tries = 0; tries < 100 && !fs.existsSync(file); tries++) {
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  assert.equal(fs.readFileSync(file, 'utf8'), await (await call('GET', `/${code}/handins.csv`))
    .text(), 'the download is the server\'s CSV, named for the code');

  await page.click('#handins tbody tr:last-child .delete');
  await rowsShown(page, 2);
  const left = (await (await call('GET', `/${code}/handins`)).json()).map(h => h.student);
  assert.deepEqual(left, ['Ada', 'Ben'], 'the hostile name deleted, through its address');

  await page.click(`.activity[data-code="${code}"] .toggle`);
  await page.waitForFunction(c => document.querySelector(`.activity[data-code="${c}"] .state`)
    .textContent === 'closed', {}, code);
  const late = await call('POST', `/${code}/handins`,
    { student: 'Cy', client_id: 'client-late', record: record(1) }, {});
  assert.equal(late.status, 409, 'a closed activity takes no hand-in');
  assert.equal(await page.$eval(`.activity[data-code="${code}"] .toggle`, b => b.textContent),
    'Open');
  assert.deepEqual(seen, { foreign: [], alerts: [], errors: [] });
});

await check('on a phone: one column, nothing wider than the screen', async page => {
  await page.emulate(KnownDevices['iPhone 13']);
  await openTeacher(page);
  await page.click(`.activity[data-code="${code}"] .show`);
  await rowsShown(page, 2);
  const layout = await page.evaluate(() => ({
    lefts: ['newActivity', 'activities', 'chosen'].map(id =>
      document.getElementById(id).getBoundingClientRect().left),
    wide: document.documentElement.scrollWidth - window.innerWidth,
  }));
  assert.equal(new Set(layout.lefts).size, 1, 'the sections stacked');
  assert.ok(layout.wide <= 0, `${layout.wide} px wider than the phone`);
  await page.screenshot({ path: path.join(shots, 'teacher-phone.png'), fullPage: true });
  await page.evaluate(() => document.getElementById('chosen').scrollIntoView());
  await page.screenshot({ path: path.join(shots, 'teacher-phone-handins.png') });
});

await check('without the token, or with a wrong one, the page says only that', async page => {
  for (const address of [`${base}/teacher`, `${base}/teacher#${'0'.repeat(64)}`]) {
    await page.goto('about:blank');
    await page.goto(address);
    await page.waitForSelector('#noToken:not([hidden])', { timeout: 10000 });
    assert.equal(await page.$eval('#noToken', e => e.textContent.replace(/\s+/g, ' ')),
      "This address lacks the teacher's token: use the line ljlab-class printed", address);
    assert.equal(await page.$('#teacher'), null, address);
  }
  await page.screenshot({ path: path.join(shots, 'teacher-no-token.png') });
});

// A student at /a/CODE on a phone: the teacher's inputs, the locked one read-only; a session
// handed in while offline waits, goes when the page is online again, and comes back
// reproduced.
await check('a student hands in from a phone, offline first, and the run is reproduced',
  async page => {
    const made = await call('POST', '', {
      title: 'Gas by a student', instructions: 'Run twice, then hand in.',
      inputs: { density: 0.3, particles: 40, steps: 100 }, seed: 7, locked: ['density'],
    });
    const { code } = await made.json();
    await page.emulate(KnownDevices['iPhone 13']);
    page.on('dialog', dialog => dialog.accept('Ada L.'));
    await page.goto(`${base}/a/${code}`);
    await page.waitForSelector('body[data-ready]', { timeout: 20000 });
    const settle = () => page.waitForFunction(
      () => document.body.dataset.answered === document.body.dataset.sent, { timeout: 20000 });
    await settle();
    assert.equal(await page.$eval('#activity h2', e => e.textContent), 'Gas by a student');
    assert.deepEqual(await page.$eval('#Edit1', e => [e.value, e.readOnly]), ['0.3', true]);
    assert.deepEqual(await page.$eval('#Edit2', e => [e.value, e.readOnly]), ['40', false]);
    for (const id of ['Button10', 'Button1', 'Button4', 'Button4']) {
      await page.tap('#' + id);
      await settle();
    }
    await page.setOfflineMode(true);
    const [handIn] = await page.$$('xpath/.//nav[@id="labMenu"]/button[text()="Hand in"]');
    await handIn.tap();
    await page.waitForFunction(() => document.body.dataset.handinsWaiting === '1');
    await page.setOfflineMode(false);
    await page.evaluate(() => dispatchEvent(new Event('online')));
    await page.waitForFunction(() => document.body.dataset.handinsSent === '1', {
      timeout: 10000 }).catch(async error => {
      error.message += ': ' + await page.$eval('#handinStatus', e => e.textContent);
      throw error;
    });
    assert.match(await page.$eval('#handinStatus', e => e.textContent), /^Handed in: 1 sent/);
    await page.screenshot({ path: path.join(shots, 'student-phone-handed-in.png') });
    let verdict = null;
    for (let k = 0; k < 100 && !verdict; k++) {
      const listed = await (await call('GET', `/${code}/handins`)).json();
      verdict = listed[0]?.verdict;
      if (!verdict) await new Promise(resolve => setTimeout(resolve, 100));
    }
    assert.equal(verdict?.verdict, 'reproduced', JSON.stringify(verdict));
  });

// An activity at a temperature: the student's Measurements panel comes preset with it (locked)
// and its steps; the equilibration the student runs there replays on the server.
await check('a student equilibrates at the locked temperature and the hand-in reproduces',
  async page => {
    const made = await call('POST', '', {
      title: 'An isotherm', instructions: 'Equilibrate, run, hand in.',
      inputs: { particles: 40, temperature: 0.6, equilibrate: 300 }, seed: 7,
      locked: ['temperature'],
    });
    const { code } = await made.json();
    page.on('dialog', dialog => dialog.accept('Ida'));
    await page.goto(`${base}/a/${code}`);
    await page.waitForSelector('body[data-ready]', { timeout: 20000 });
    const settle = () => page.waitForFunction(
      () => document.body.dataset.answered === document.body.dataset.sent, { timeout: 20000 });
    await settle();
    const field = id => page.$eval('#' + id, e => [e.value, e.readOnly]);
    assert.deepEqual(await field('EquilibrateTemperature'), ['0.6', true]);
    assert.deepEqual(await field('EquilibrateSteps'), ['300', false]);
    assert.deepEqual(await field('Edit3'), ['300', false]);
    assert.match(await page.$eval('#EquilibrateTemperature', e => e.title), /^Set by your teacher/);
    const menu = async caption => {
      const [item] = await page.$$(`xpath/.//nav[@id="labMenu"]/button[text()="${caption}"]`);
      await item.click();
      await settle();
    };
    for (const id of ['Button10', 'Button1']) {
      await page.click('#' + id);
      await settle();
    }
    await menu('Show Measurements…');
    for (const id of ['EquilibrateButton', 'Button4']) {
      await page.click('#' + id);
      await settle();
    }
    await menu('Hand in');
    await page.waitForFunction(() => document.body.dataset.handinsSent === '1', {
      timeout: 10000 });
    let listed = [];
    for (let k = 0; k < 100 && !listed[0]?.verdict; k++) {
      listed = await (await call('GET', `/${code}/handins`)).json();
      if (!listed[0]?.verdict) await new Promise(resolve => setTimeout(resolve, 100));
    }
    assert.equal(listed[0]?.verdict?.verdict, 'reproduced', JSON.stringify(listed[0]));
  });

// --- A class's genuine records: the class chart, a student's record, the QR, the exports ---

// The class: five students at their own velocity bounds, one at another density, one whose
// record holds a typed-in pressure; a sixth hands in while the page is open.
const classmates = [
  { student: 'Ada', seed: 101, density: 0.3, maxVelocity: 1 },
  { student: 'Ben', seed: 102, density: 0.3, maxVelocity: 2.5 },
  { student: 'Chloé', seed: 103, density: 0.3, maxVelocity: 4 },
  { student: '.Dev <b>', seed: 104, density: 0.3, maxVelocity: 5.5, typedPressure: '0.75' },
  { student: 'Emil', seed: 105, density: 0.2, maxVelocity: 3 },
];
const late = { student: 'Fay', seed: 106, density: 0.3, maxVelocity: 7 };
const pendingStudent = 'Emil'; // shown as still checking (the page's list answered for it)
const cls = { code: '', handins: [] };
const PLOTTED = ['P-T point', 'Run'];
const COLOURS = { reproduced: [0x1b, 0x6e, 0x20], failed: [0xb0, 0x00, 0x20],
  pending: [0x55, 0x55, 0x55], chosen: [0xe0, 0x70, 0x00], ideal: [[0x20, 0x40, 0xc0],
    [0x7b, 0x2f, 0xa8]] };
const near = (rgb, want, tolerance = 60) => rgb.every((v, k) => Math.abs(v - want[k]) <= tolerance);
const number4 = v => String(Number(v.toPrecision(4)));

async function handIn(mate, k) {
  let record = await labRecord(site, mate);
  if (mate.typedPressure) record = withCell(record, 3, 'pressure', mate.typedPressure);
  const answer = await call('POST', `/${cls.code}/handins`,
    { student: mate.student, client_id: 'class-' + k, record }, {});
  assert.equal(answer.status, 201, mate.student);
}
// The hand-ins once every verdict is known.
async function checkedHandins(count) {
  for (let tries = 0; tries < 600; tries++) {
    const listed = await (await call('GET', `/${cls.code}/handins`)).json();
    if (listed.length === count && listed.every(h => h.verdict)) return listed;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  throw new Error('the replays did not end');
}
// What the chart should show of `handins`, read here from the records themselves.
function expectedPoints(handins) {
  return handins.flatMap(h => recordRows(h.record).map((row, k) => {
    const word = h.student === pendingStudent ? null : h.verdict.rows[k].verdict;
    return { student: h.student, kind: row.what, T: Number(row.Temperature),
      P: Number(row.pressure), mark: word === null ? 'pending'
        : (word === 'reproduced' ? 'reproduced' : 'failed') };
  })).filter(p => PLOTTED.includes(p.kind))
    .map(p => ({ student: p.student, T: p.T, P: p.P, mark: p.mark }));
}
const byStudentAndT = (a, b) => a.student.localeCompare(b.student) || a.T - b.T;
// The chart's plotted points as the page exposes them, once there are `count`.
async function plotted(page, count) {
  await page.waitForFunction(n => JSON.parse(document.getElementById('classChart').dataset
    .points || '[]').length === n, { timeout: 15000 }, count);
  return page.$eval('#classChart', c => ({ points: JSON.parse(c.dataset.points),
    plot: JSON.parse(c.dataset.plot), size: Number(c.dataset.markSize) }));
}
// The canvas's colours at chart pixels [[x, y], ...].
const pixels = (page, at) => page.$eval('#classChart', (c, spots) => {
  const scale = c.width / c.clientWidth, context = c.getContext('2d');
  return spots.map(([x, y]) => Array.from(context.getImageData(Math.round(x * scale),
    Math.round(y * scale), 1, 1).data.slice(0, 3)));
}, at);
// A point of `mark` with no other point within `room` pixels.
const isolated = (points, mark, room) => points.find(p => p.mark === mark && points.every(q =>
  q === p || Math.hypot(q.x - p.x, q.y - p.y) > room));
// The page, its hand-ins list answered with the pending student's verdict left out.
async function openClass(page) {
  await page.setRequestInterception(true);
  page.on('request', async request => {
    const list = `${base}/api/activities/${cls.code}/handins`;
    if (request.method() !== 'GET' || request.url() !== list) {
      request.continue();
      return;
    }
    const listed = await (await call('GET', `/${cls.code}/handins`)).json();
    for (const h of listed) if (h.student === pendingStudent) h.verdict = null;
    request.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(listed) });
  });
  const seen = await openTeacher(page);
  await page.click(`.activity[data-code="${cls.code}"] .show`);
  return seen;
}
async function chooseStudent(page, student) {
  const pick = await page.evaluateHandle(name => [...document.querySelectorAll('#handins tbody tr')]
    .find(r => r.dataset.student === name).querySelector('.pick'), student);
  await pick.click();
  await page.waitForFunction(name => !document.getElementById('studentRecord').hidden &&
    document.getElementById('recordHeading').textContent === `The record of ${name}`, {}, student);
}

await check('a class hands in genuine records; each is replayed', async () => {
  const made = await call('POST', '', { title: 'The class P-T chart', instructions: '',
    inputs: { particles: 40 }, seed: 'per-student', locked: [] });
  cls.code = (await made.json()).code;
  for (const [k, mate] of classmates.entries()) await handIn(mate, k);
  cls.handins = await checkedHandins(classmates.length);
  assert.deepEqual(cls.handins.map(h => h.verdict.verdict), ['reproduced', 'reproduced',
    'reproduced', 'does not reproduce', 'reproduced'], 'the typed-in pressure is caught');
});

await check('the class chart: every point and run by its verdict, nT at each density',
  async page => {
  assert.ok(cls.handins.length, 'the hand-ins of the check before');
  const seen = await openClass(page);
  const want = expectedPoints(cls.handins);
  const { points, plot, size } = await plotted(page, want.length);
  assert.deepEqual(points.map(({ student, T, P, mark }) => ({ student, T, P, mark }))
    .sort(byStudentAndT), want.sort(byStudentAndT), 'the points are the records\' rows');
  // Each kind of mark in its own pixels: a filled disc, a cross (empty between its arms), a
  // ring (empty inside).
  const r = size / 2;
  for (const [mark, inside, between] of [['reproduced', true, true], ['failed', true, false],
    ['pending', false, false]]) {
    const p = isolated(points, mark, 3 * size);
    assert.ok(p, `an isolated ${mark} point`);
    const ring = Array.from({ length: 8 }, (_, k) =>
      [p.x + r * Math.cos(k * Math.PI / 4), p.y + r * Math.sin(k * Math.PI / 4)]);
    const [centre, side, ...edge] = await pixels(page, [[p.x, p.y], [p.x + 0.6 * r, p.y],
      ...ring]);
    assert.equal(near(centre, COLOURS[mark]), inside, `${mark} centre ${centre}`);
    assert.equal(near(side, COLOURS[mark]), between, `${mark} beside its centre ${side}`);
    const onRing = edge.filter(rgb => near(rgb, COLOURS[mark], 100)).length;
    if (mark === 'pending') assert.ok(onRing >= 4, `${onRing} of 8 round the ring`);
  }
  // One dashed line P = nT for each density, across the plot.
  const densities = [...new Set(cls.handins.flatMap(h => recordRows(h.record))
    .filter(row => PLOTTED.includes(row.what)).map(row => Number(row.actual_density)))]
    .sort((a, b) => a - b);
  assert.equal(densities.length, 2);
  for (const [k, n] of densities.entries()) {
    const spots = [];
    for (let x = plot.left + 2; x < plot.right - 2; x++) {
      const T = plot.xLow + (x - plot.left) / (plot.right - plot.left) * (plot.xHigh - plot.xLow);
      const y = plot.bottom -
        (n * T - plot.yLow) / (plot.yHigh - plot.yLow) * (plot.bottom - plot.top);
      if (y > plot.top + 2 && y < plot.bottom - 2) spots.push([x, y - 1], [x, y], [x, y + 1]);
    }
    // a column of the line's three pixels is on it where one of them has its colour
    const colours = await pixels(page, spots), columns = colours.length / 3;
    let on = 0;
    for (let c = 0; c < columns; c++) {
      on += colours.slice(3 * c, 3 * c + 3).some(rgb => near(rgb, COLOURS.ideal[k], 80));
    }
    assert.ok(columns > 50 && on > 0.45 * columns, `n = ${n}: ${on} of ${columns}`);
  }
  const legend = await page.$$eval('#chartLegend li', items => items.map(i => i.textContent));
  for (const n of densities) assert.ok(legend.includes('ideal gas P = nT, n = ' + number4(n)));
  assert.ok(['reproduced', 'checking…'].every(word => legend.includes(word)), String(legend));
  // A pointer on a point names its student.
  const p = isolated(points, 'failed', 3 * size);
  const box = await page.$eval('#classChart', c => {
    const b = c.getBoundingClientRect();
    return { x: b.x + c.clientLeft, y: b.y + c.clientTop };
  });
  await page.mouse.move(box.x + p.x, box.y + p.y);
  await page.waitForFunction(() => document.getElementById('chartReadout').textContent
    .includes(': T = '));
  assert.ok((await page.$eval('#chartReadout', e => e.textContent)).startsWith(p.student + ': '));
  // A hand-in arriving is drawn without a reload.
  await handIn(late, classmates.length);
  cls.handins = await checkedHandins(classmates.length + 1);
  await plotted(page, expectedPoints(cls.handins).length);
  assert.equal(await page.$$eval('img:not(.qr)', images => images.length), 0);
  await page.screenshot({ path: path.join(shots, 'teacher-class-chart.png'), fullPage: true });
  assert.deepEqual(seen, { foreign: [], alerts: [], errors: [] });
});

await check("a student chosen: their record's rows in a table, their points ringed",
  async page => {
  await openClass(page);
  const student = 'Ben';
  await plotted(page, expectedPoints(cls.handins).length);
  await chooseStudent(page, student);
  const [h] = cls.handins.filter(x => x.student === student);
  const rows = recordRows(h.record);
  const shown = await page.$$eval('#recordRows tbody tr', trs => trs.map(tr =>
    [...tr.cells].map(c => c.textContent)));
  const heads = await page.$$eval('#recordRows thead th', ths => ths.map(th => th.textContent));
  const inputs = ['Density', '# of Particles', 'Radius of Particles', 'Time Interval',
    'Max. Velocity', '# of Time Intervals', 'TimeToEquilibrium'];
  assert.deepEqual(heads, ['Hand-in', '#', 'Kind', ...inputs, 'T', 'P', 'P s.e.', 'Verdict',
    'Reason']);
  assert.equal(shown.length, rows.length);
  const close = (text, cell) => (cell === '' ? text === ''
    : Math.abs(Number(text) - Number(cell)) <= 1e-5 * Math.abs(Number(cell)));
  rows.forEach((row, k) => {
    const cells = shown[k];
    assert.deepEqual(cells.slice(0, 10), [String(h.id), row.sequence, row.what,
      ...inputs.map(c => row[c])], `row ${k + 1}`);
    for (const [at, column] of [[10, 'Temperature'], [11, 'pressure'], [12, 'pressure_se']]) {
      assert.ok(close(cells[at], row[column]), `row ${k + 1} ${column}: ${cells[at]}`);
    }
    assert.deepEqual(cells.slice(13), [h.verdict.rows[k].verdict, h.verdict.rows[k].reason]);
  });
  const { points, size } = await plotted(page, expectedPoints(cls.handins).length);
  const ringed = points.filter(p => p.chosen);
  assert.equal(ringed.length, expectedPoints([h]).length);
  assert.ok(ringed.every(p => p.student === student));
  const spot = ringed.find(p => points.every(q => q.student === student ||
    Math.hypot(q.x - p.x, q.y - p.y) > 3 * size)) || ringed[0];
  const [edge] = await pixels(page, [[spot.x + (size + 8) / 2, spot.y]]);
  assert.ok(near(edge, COLOURS.chosen, 80), `the ring's colour ${edge}`);
  assert.equal(await page.$eval(`#handins tbody tr.chosen .student`, e => e.textContent), student);
});

await check('the link, the code and the QR code; the projector view', async page => {
  await openTeacher(page);
  await page.click(`.activity[data-code="${cls.code}"] .show`);
  assert.deepEqual(await page.$eval('#share', e => [e.querySelector('.code').textContent,
    e.querySelector('.link').href]), [cls.code, `${base}/a/${cls.code}`]);
  const qr = await fetch(`${base}/api/activities/${cls.code}/qr.svg`);
  assert.equal(qr.headers.get('content-type'), 'image/svg+xml', 'the QR code, for anyone');
  for (const id of ['shareQr', 'projectorQr']) {
    await page.waitForFunction(i => document.getElementById(i).complete, {}, id);
    assert.ok(await page.$eval('#' + id, img => img.naturalWidth > 0 && !img.hidden), id);
  }
  await page.setViewport({ width: 1920, height: 1080 });
  await page.click('#showProjector');
  const view = await page.$eval('#projector', d => {
    const b = d.getBoundingClientRect();
    return { open: d.open, box: [b.left, b.top, b.width, b.height],
      code: d.querySelector('.code').textContent, link: d.querySelector('.link').textContent,
      codeHeight: d.querySelector('.code').getBoundingClientRect().height };
  });
  assert.deepEqual([view.open, view.box, view.code, view.link],
    [true, [0, 0, 1920, 1080], cls.code, `${base}/a/${cls.code}`]);
  assert.ok(view.codeHeight > 120, `the code ${view.codeHeight} px high`);
  await page.screenshot({ path: path.join(shots, 'teacher-projector-view.png') });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('projector').open);
  await page.click('#showProjector');
  await page.click('#closeProjector');
  await page.waitForFunction(() => !document.getElementById('projector').open);
});

await check("exports: one hand-in's record and every record in a tar", async page => {
  await openClass(page);
  await plotted(page, expectedPoints(cls.handins).length);
  const downloads = fs.mkdtempSync(path.join(scratch, 'records-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const arrived = async name => {
    const file = path.join(downloads, name);
    for (let tries = 0; tries < 100 && !fs.existsSync(file); tries++) {
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    return fs.readFileSync(file);
  };
  const dev = cls.handins.find(h => h.student.includes('Dev'));
  const save = await page.evaluateHandle(name => [...document.querySelectorAll('#handins tbody tr')]
    .find(r => r.dataset.student === name).querySelector('.record'), dev.student);
  await save.click();
  assert.equal((await arrived(`Dev_b-${dev.id}.csv`)).toString('utf8'), dev.record,
    'one record, its name cleaned of its dot, space and brackets');
  await page.click('#downloadRecords');
  const tar = path.join(downloads, `${cls.code}-records.tar`);
  await arrived(path.basename(tar));
  const out = path.join(downloads, 'out');
  fs.mkdirSync(out);
  const untar = spawnSync('tar', ['-xf', tar, '-C', out], { encoding: 'utf8' });
  assert.equal(untar.status, 0, untar.stderr);
  const names = fs.readdirSync(path.join(out, cls.code)).sort();
  const stems = { 'Chloé': 'Chloe', '.Dev <b>': 'Dev_b' };
  assert.deepEqual(names, cls.handins.map(h => `${stems[h.student] ?? h.student}-${h.id}.csv`)
    .sort());
  for (const h of cls.handins) {
    const file = path.join(out, cls.code, `${stems[h.student] ?? h.student}-${h.id}.csv`);
    assert.ok(fs.readFileSync(file).equals(Buffer.from(h.record, 'utf8')), h.student);
  }
});

// The teacher's page as a projector and a phone show it, a student chosen: nothing wider than
// the screen (the record's table scrolls in its own box), a phone's tap targets 44 px or more.
for (const [name, setUp] of [
  ['projector', page => page.setViewport({ width: 1920, height: 1080 })],
  ['phone', page => page.emulate(KnownDevices['iPhone 13'])]]) {
  await check(`the class on a ${name}: no sideways scrolling`, async page => {
    await setUp(page);
    await openClass(page);
    const { points } = await plotted(page, expectedPoints(cls.handins).length);
    await chooseStudent(page, 'Chloé');
    const layout = await page.evaluate(() => ({
      wide: document.documentElement.scrollWidth - window.innerWidth,
      record: (b => b.scrollWidth - b.clientWidth)(document.querySelector('.recordBox')),
      chart: document.getElementById('classChart').getBoundingClientRect().right - innerWidth,
      small: [...document.querySelectorAll('#chosen button')].filter(b => b.offsetParent)
        .map(b => b.getBoundingClientRect()).filter(r => r.height < 44 || r.width < 44)
        .map(r => `${r.width}x${r.height}`),
    }));
    assert.ok(layout.wide <= 0, `${layout.wide} px wider than the screen`);
    assert.ok(layout.chart <= 0, 'the chart within the screen');
    if (name === 'phone') {
      assert.ok(layout.record > 0, 'the record table scrolls in its box');
      assert.deepEqual(layout.small, [], 'tap targets under 44 px');
      const p = isolated(points, 'reproduced', 60) ||
        points.find(q => q.mark === 'reproduced');
      const box = await page.$eval('#classChart', c => {
        const b = c.getBoundingClientRect();
        return { x: b.x + c.clientLeft, y: b.y + c.clientTop };
      });
      await page.evaluate(y => scrollTo(0, y + scrollY - 100), box.y);
      const moved = await page.$eval('#classChart', c => c.getBoundingClientRect().y);
      await page.touchscreen.tap(box.x + p.x, moved + p.y);
      await page.waitForFunction(s => document.getElementById('chartReadout').textContent
        .startsWith(s + ': '), {}, p.student);
    }
    await page.evaluate(() => document.getElementById('chosen').scrollIntoView());
    await page.screenshot({ path: path.join(shots, `teacher-class-${name}.png`) });
    await page.screenshot({ path: path.join(shots, `teacher-class-${name}-full.png`),
      fullPage: true });
  });
}

await browser.close();
server.kill('SIGTERM');
process.exit(failures ? 1 : 0);
