// A class's lesson over the real ljlab-class on loopback, in Debian's chromium (headless,
// driven by puppeteer-core): a teacher on a Chromebook makes an activity through the form;
// five students, each in a browser of their own (two phones, an iPad, two Chromebooks), open
// its link, find the teacher's inputs, run and sweep, and hand in: one while offline, one while
// the server is stopped (both go once it answers again). The teacher's table fills without a
// reload, every hand-in comes back reproduced, pandas reads the downloaded CSV as is, and a
// closed activity refuses the last student with a word why. Screenshots go to
// build/web/screenshots/flow-*.png. Exits 77 (skipped) when the server, the site or the
// browser is missing, 1 under CI (LJLAB_CI=1).
// Usage: node class_flow_checks.mjs LJLAB_CLASS SITE_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { apiCaller, classCheckSetting, startServer } from './class_server.mjs';
import { typeIn } from './touch_input.mjs';

const { tool, site, chromium, puppeteer, KnownDevices, shots, scratch } =
  await classCheckSetting('flow');
const data = path.join(scratch, 'data');
let running = await startServer(tool, site, data);
const { base } = running;
const call = apiCaller(base, running.token);
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, args: ['--no-sandbox', '--disable-gpu'],
});
const CHROMEBOOK = { viewport: { width: 1366, height: 768 }, userAgent: '' };
const pages = []; // every page opened, for a screenshot when the lesson fails
const wait = ms => new Promise(resolve => setTimeout(resolve, ms));

// A browser of its own (its own storage and IndexedDB; the teacher's is the default one, where
// downloads are allowed) on `device`, answering every prompt with `name`; the errors its page
// logs are kept.
async function openBrowser(device, name, address) {
  const context = name === 'teacher' ? browser.defaultBrowserContext()
    : await browser.createBrowserContext();
  const page = await context.newPage();
  pages.push([name, page]);
  if (device.userAgent) await page.emulate(device);
  else await page.setViewport(device.viewport);
  page.errors = [];
  page.on('pageerror', e => page.errors.push(e.message));
  page.on('dialog', d => (d.type() === 'prompt' ? d.accept(name) : d.accept()));
  await page.goto(address);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  return page;
}

// What a student does, by touch on a phone or tablet and by mouse on a Chromebook.
class Student {
  constructor(name, device) {
    this.name = name;
    this.device = device;
    this.touch = Boolean(device.viewport.hasTouch);
  }
  async open(code) { this.page = await openBrowser(this.device, this.name, `${base}/a/${code}`); }
  settle() {
    return this.page.waitForFunction(
      () => document.body.dataset.answered === document.body.dataset.sent, { timeout: 20000 });
  }
  async press(id) {
    if (this.touch) await this.page.tap('#' + id);
    else await this.page.click('#' + id);
    await this.settle();
  }
  async type(id, text) {
    if (this.touch) return typeIn(this.page, id, text, () => this.settle());
    await this.page.click('#' + id, { clickCount: 3 });
    await this.page.keyboard.type(text);
    await this.page.keyboard.press('Tab');
    await this.settle();
  }
  async sweep(points) {
    await this.press('Button5');
    await this.page.waitForFunction(n => charts.Chart1.series[0].points.length >= n,
      { timeout: 30000 }, points);
    await this.press('Button9');
  }
  async handIn() {
    const [item] = await this.page.$$('xpath/.//nav[@id="labMenu"]/button[text()="Hand in"]');
    assert.ok(item, `${this.name}: a "Hand in" in the lab bar`);
    if (this.touch) await item.tap();
    else await item.click();
  }
  // Resolves once the page says `sent` hand-ins went and `waiting` wait.
  async handedIn(sent, waiting = 0) {
    await this.page.waitForFunction((s, w) => document.body.dataset.handinsSent === String(s) &&
      document.body.dataset.handinsWaiting === String(w), { timeout: 15000 }, sent, waiting)
      .catch(async error => {
        error.message += `: ${this.name}: ` +
          await this.page.$eval('#handinStatus', e => e.textContent);
        throw error;
      });
  }
  status() { return this.page.$eval('#handinStatus', e => e.textContent); }
}

async function makeActivity(teacher) {
  await teacher.type('#title', 'P against T at n = 0.4');
  await teacher.type('#instructions', 'Run, sweep a few P-T points at your own Max. Velocity, ' +
    'then hand in.');
  for (const [name, value] of [['density', '0.4'], ['particles', '40'], ['steps', '200'],
    ['equilibrate', '100']]) {
    await teacher.type('#preset-' + name, value);
    if (name !== 'steps') await teacher.click('#lock-' + name);
  }
  await teacher.click('input[name=seedKind][value=per-student]');
  await teacher.click('#create');
  await teacher.waitForSelector('#activityList .activity');
  const code = await teacher.$eval('#activityList .activity .code', e => e.textContent);
  const link = await teacher.$eval('#activityList .activity .link', e => e.href);
  assert.equal(link, `${base}/a/${code}`, 'the students\' link');
  await teacher.click(`.activity[data-code="${code}"] .show`);
  await teacher.evaluate(() => { window.notReloaded = true; });
  return code;
}

// The teacher's table, row by row: the student, the rows and the verdict's word.
const table = page => page.$$eval('#handins tbody tr', rows => rows.map(r =>
  ['student', 'rows', 'verdict'].map(c => r.querySelector('.' + c).textContent)));
async function tableShows(teacher, expected) {
  await teacher.waitForFunction(n => document.querySelectorAll('#handins tbody tr').length === n,
    { timeout: 20000 }, expected);
}
async function allVerdicts(code, count) {
  for (let tries = 0; tries < 200; tries++) {
    const listed = await (await call('GET', `/${code}/handins`)).json();
    if (listed.length === count && listed.every(h => h.verdict)) return listed;
    await wait(100);
  }
  throw new Error(`not every one of ${count} hand-ins has its verdict`);
}

// The downloaded CSV through pandas: its shape, students and verdicts.
function readByPandas(file) {
  const script = 'import json, sys, pandas\n' +
    'f = pandas.read_csv(sys.argv[1])\n' +
    'print(json.dumps({"rows": len(f), "students": sorted(set(f["student"])),\n' +
    '  "verdicts": sorted(set(f["verdict"])), "temperature": str(f["Temperature"].dtype)}))';
  const run = spawnSync('/usr/bin/python3', ['-c', script, file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

async function download(teacher, code) {
  const folder = path.join(scratch, 'downloads');
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await teacher.click('#downloadCsv');
  const file = path.join(folder, code + '.csv');
  for (let tries = 0; tries < 100 && !fs.existsSync(file); tries++) await wait(100);
  return file;
}

async function lesson() {
  const teacher = await openBrowser(CHROMEBOOK, 'teacher', `${base}/teacher#${running.token}`);
  const code = await makeActivity(teacher);
  const students = [
    new Student('Ada', KnownDevices['iPhone 13']),
    new Student('Ben', KnownDevices['Pixel 5']),
    new Student('Chloé', KnownDevices['iPad Mini']),
    new Student('Dev', CHROMEBOOK),
    new Student('Eun-ji', CHROMEBOOK),
  ];
  const [ada, ben, chloe, dev, eunji] = students;
  for (const s of students) await s.open(code);
  for (const s of students) {
    const fields = await Promise.all(['Edit1', 'Edit2', 'Edit3', 'Edit4'].map(id =>
      s.page.$eval('#' + id, e => [e.value, e.readOnly])));
    assert.deepEqual(fields, [['0.4', true], ['40', true], ['100', true], ['200', false]],
      `${s.name}: the teacher's inputs (density, particles, equilibrate, steps)`);
  }
  // Each at their own velocity bound: one P-T chart from the class.
  for (const [s, bound] of [[ben, '1.5'], [chloe, '2.5'], [dev, '3.5'], [eunji, '0.8']]) {
    await s.type('Edit11', bound);
  }
  for (const s of students) await s.press('Button1');
  for (const s of [ada, ada, chloe, dev, dev, eunji]) await s.press('Button4');
  await ben.sweep(2);
  await chloe.sweep(2);

  await ada.page.setOfflineMode(true);
  await ada.handIn();
  await ada.handedIn(0, 1);
  for (const s of [ben, chloe, dev, eunji]) {
    await s.handIn();
    await s.handedIn(1);
  }
  await ada.page.setOfflineMode(false);
  await ada.page.evaluate(() => dispatchEvent(new Event('online')));
  await ada.handedIn(1);
  await tableShows(teacher, 5);

  // The server stops; Dev's second hand-in waits in the browser and goes once it is back.
  await running.stop();
  await dev.press('Button4');
  await dev.handIn();
  await dev.handedIn(1, 1);
  running = await startServer(tool, site, data, new URL(base).host);
  assert.equal(running.base, base, 'the server back on its address');
  // The page retries every 30 s and when the browser comes online; the test does not wait.
  await dev.page.evaluate(() => dispatchEvent(new Event('online')));
  await dev.handedIn(2);
  await tableShows(teacher, 6);

  const listed = await allVerdicts(code, 6);
  assert.deepEqual(listed.map(h => [h.student, h.verdict.verdict]).sort(),
    [['Ada', 'reproduced'], ['Ben', 'reproduced'], ['Chloé', 'reproduced'],
      ['Dev', 'reproduced'], ['Dev', 'reproduced'], ['Eun-ji', 'reproduced']],
    JSON.stringify(listed.map(h => h.verdict)));
  await teacher.waitForFunction(() => [...document.querySelectorAll('#handins .verdict')]
    .every(v => v.textContent === 'reproduced'), { timeout: 15000 });
  assert.deepEqual((await table(teacher)).map(row => row[0]).sort(),
    ['Ada', 'Ben', 'Chloé', 'Dev', 'Dev', 'Eun-ji']);
  assert.equal(await teacher.evaluate(() => window.notReloaded), true, 'no reload');

  const file = await download(teacher, code);
  const records = listed.map(h => h.record.trim().split('\n').length - 1);
  assert.deepEqual(readByPandas(file), {
    rows: records.reduce((a, b) => a + b, 0),
    students: ['Ada', 'Ben', 'Chloé', 'Dev', 'Eun-ji'], verdicts: ['reproduced'],
    temperature: 'float64',
  });
  await shoot([['flow-teacher-chromebook', teacher], ['flow-student-phone', ada.page],
    ['flow-student-pixel', ben.page], ['flow-student-ipad', chloe.page],
    ['flow-student-chromebook', dev.page]]);
  await shootTeacher(teacher, code);

  await teacher.click(`.activity[data-code="${code}"] .toggle`);
  await teacher.waitForFunction(c => document.querySelector(`.activity[data-code="${c}"] .state`)
    .textContent === 'closed', {}, code);
  await eunji.handIn();
  await eunji.page.waitForFunction(() => /refused/.test(
    document.getElementById('handinStatus').textContent), { timeout: 10000 });
  assert.match(await eunji.status(), /^Handed in: 1 sent\. The last one was refused: .*closed/);
  assert.equal((await (await call('GET', `/${code}/handins`)).json()).length, 6);
  for (const [name, page] of [['teacher', teacher], ...students.map(s => [s.name, s.page])]) {
    assert.deepEqual(page.errors, [], `${name}'s page logged no error`);
  }
}

// The teacher's table and class chart on a projector, and on a phone (a page of its own: a
// change to touch reloads a page), then the Chromebook again.
async function shootTeacher(teacher, code) {
  await teacher.setViewport({ width: 1920, height: 1080 });
  await teacher.$eval('#chosen', e => e.scrollIntoView());
  await teacher.screenshot({ path: path.join(shots, 'flow-teacher-projector.png') });
  await teacher.setViewport(CHROMEBOOK.viewport);
  const phone = await openBrowser(KnownDevices['iPhone 13'], 'teacher',
    `${base}/teacher#${running.token}`);
  await phone.tap(`.activity[data-code="${code}"] .show`);
  await tableShows(phone, 6);
  await phone.screenshot({ path: path.join(shots, 'flow-teacher-phone.png'), fullPage: true });
  await phone.close();
}

async function shoot(list) {
  for (const [name, page] of list) {
    await page.screenshot({ path: path.join(shots, name + '.png') });
  }
}

let failed = false;
try {
  await lesson();
  console.log('ok - a teacher and five students through a lesson');
} catch (error) {
  failed = true;
  console.log(`not ok - a teacher and five students through a lesson\n${error.stack}`);
  for (const [name, page] of pages) {
    await page.screenshot({ path: path.join(shots, `flow-failed-${name}.png`) }).catch(() => {});
  }
}
await browser.close();
await running.stop();
process.exit(failed ? 1 : 0);
