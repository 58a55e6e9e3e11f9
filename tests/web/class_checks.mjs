// The teacher's page over the real ljlab-class on loopback, in Debian's chromium (headless,
// driven by puppeteer-core): an activity made through the form, its code and link listed,
// hand-ins (one under a hostile name) arriving in the table without a reload and shown as
// text, the CSV downloaded, a student deleted, the activity closed against hand-ins, the
// layout on a phone, and the page without the token. Screenshots go to
// build/web/screenshots/teacher-*.png. Exits 77 (skipped) when the server, the site or the
// browser is missing, 1 under CI (LJLAB_CI=1).
// Usage: node class_checks.mjs LJLAB_CLASS SITE_DIR
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const [tool, siteArg] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
const chromium = '/usr/bin/chromium';
if (!tool || !fs.existsSync(tool) || !site || !fs.existsSync(path.join(site, 'teacher.html')) ||
    !fs.existsSync(chromium)) {
  console.log('no ljlab-class, no site built (scripts/web.sh --build) or no chromium');
  process.exit(process.env.LJLAB_CI ? 1 : 77);
}
const { default: puppeteer, KnownDevices } = await import('puppeteer-core');
const shots = path.join(site, '..', 'screenshots');
fs.mkdirSync(shots, { recursive: true });
for (const old of fs.readdirSync(shots).filter(f => f.startsWith('teacher-'))) {
  fs.rmSync(path.join(shots, old));
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-class-page-'));

// The server on a free loopback port, in a data folder of its own; its first line gives the
// address and the token. It is killed however the test ends.
const server = spawn(tool, ['serve', '--data', path.join(scratch, 'data'),
  '--listen', '127.0.0.1:0', '--site', site], { stdio: ['ignore', 'pipe', 'inherit'] });
process.on('exit', () => {
  server.kill('SIGKILL');
  fs.rmSync(scratch, { recursive: true, force: true });
});
const firstLine = await new Promise((resolve, reject) => {
  readline.createInterface({ input: server.stdout }).once('line', resolve);
  server.once('exit', code => reject(new Error(`ljlab-class ended (${code}) before its line`)));
});
const [, base, token] = firstLine.match(/^teacher: (http:\/\/127\.0\.0\.1:\d+)\/teacher#(\w+)$/);
const teacherHeaders = { Authorization: 'Bearer ' + token };
const call = (method, apiPath, body, headers = teacherHeaders) =>
  fetch(base + '/api/activities' + apiPath, {
    method, headers: { ...headers, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });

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
  assert.equal(await page.$$eval('img', images => images.length), 0, 'the name stays text');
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

await browser.close();
server.kill('SIGTERM');
process.exit(failures ? 1 : 0);
