// A spread over the real ljlab-class on loopback, in Debian's chromium (headless, driven by
// puppeteer-core): the teacher makes one through the form and sees it listed; each student,
// asked their name as the page opens, gets their own Max. Velocity as a locked field, hands
// in under that name without being asked again, and their runs come back reproduced at it.
// Screenshots go to build/web/screenshots/spread-*.png. Exits 77 (skipped) when the server,
// the site or the browser is missing, 1 under CI (LJLAB_CI=1).
// Usage: node class_spread_checks.mjs LJLAB_CLASS SITE_DIR
import assert from 'node:assert/strict';
import path from 'node:path';
import { apiCaller, classCheckSetting, startServer } from './class_server.mjs';

const { tool, site, chromium, puppeteer, KnownDevices, shots, scratch } =
  await classCheckSetting('spread');

// The server on a free loopback port, in a data folder of its own.
const { server, base, token } = await startServer(tool, site, path.join(scratch, 'data'));
const call = apiCaller(base, token);
const teacher = apiPath => call('GET', apiPath).then(answer => answer.json());

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--window-size=1366,768'],
});
let failures = 0;
// Each check in a browser context of its own: its own localStorage, as another device has.
async function check(name, body) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  try {
    await body(page);
    console.log(`ok - ${name}`);
  } catch (error) {
    failures++;
    console.log(`not ok - ${name}\n${error.stack}`);
    const shot = `spread-failed-${name.replace(/\W+/g, '-')}.png`;
    await page.screenshot({ path: path.join(shots, shot) });
  } finally {
    await context.close();
  }
}
let code = '';

await check('the teacher makes a spread through the form and sees it listed', async page => {
  await page.goto(`${base}/teacher#${token}`);
  await page.waitForSelector('body[data-ready]', { timeout: 10000 });
  await page.type('#title', 'One P-T chart');
  await page.type('#preset-particles', '40');
  await page.click('#lock-particles');
  await page.type('#preset-steps', '100');
  await page.click('#seed', { clickCount: 3 });
  await page.type('#seed', '7');
  await page.select('#spreadInput', 'max_velocity');
  await page.type('#spreadValues', '5, fast');
  await page.click('#create');
  await page.waitForSelector('#formError:not([hidden])');
  assert.equal(await page.$eval('#formError', e => e.textContent),
    "The spread's value fast is not a number");
  await page.click('#spreadValues', { clickCount: 3 });
  await page.type('#spreadValues', '5 3.5');
  await page.$eval('#spreadChoice', e => e.scrollIntoView({ block: 'center' }));
  await page.screenshot({ path: path.join(shots, 'spread-teacher-form.png') });
  await page.click('#create');
  await page.waitForSelector('#activityList .activity');
  const [made] = await teacher('');
  code = made.code;
  assert.deepEqual([made.inputs, made.locked, made.spread],
    [{ particles: 40, steps: 100 }, ['particles'], { input: 'max_velocity', values: [5, 3.5] }]);
  assert.equal(await page.$eval('.activity .spread', e => e.textContent),
    'Spread: Max. Velocity 5, 3.5');
  assert.equal(await page.$eval('#spreadInput', e => e.value), '', 'the form made anew');
});

// A student's page: the dialogs it showed, the name it answers with.
async function openStudent(page, name) {
  const asked = [];
  page.on('dialog', dialog => {
    asked.push([dialog.message(), dialog.defaultValue()]);
    dialog.accept(name);
  });
  await page.goto(`${base}/a/${code}`);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  await settle(page);
  return asked;
}
const settle = page => page.waitForFunction(
  () => document.body.dataset.answered === document.body.dataset.sent, { timeout: 20000 });
const velocityField = page => page.$eval('#Edit11', e => [e.value, e.readOnly,
  e.title.split('\n')[0]]);
const given = 'Your teacher gave each student their own value for this activity.';

// Two runs, then "Hand in"; the hand-ins the page says are sent.
async function runAndHandIn(page) {
  for (const id of ['Button10', 'Button1', 'Button4']) {
    await page.tap('#' + id);
    await settle(page);
  }
  const [handIn] = await page.$$('xpath/.//nav[@id="labMenu"]/button[text()="Hand in"]');
  await handIn.tap();
  await page.waitForFunction(() => document.body.dataset.handinsSent === '1', { timeout: 10000 });
}

await check('each student is asked their name first and gets their own value', async page => {
  assert.ok(code, 'the activity of the check before');
  const asked = await openStudent(page, 'Ada');
  assert.deepEqual(asked, [['Your name, as your teacher will see it:', '']],
    'asked once, before the lab started');
  assert.deepEqual(await velocityField(page), ['5', true, given]);
  assert.deepEqual(await page.$eval('#Edit2', e => [e.value, e.readOnly, e.title.split('\n')[0]]),
    ['40', true, 'Set by your teacher for this activity.']);
  await runAndHandIn(page);
  assert.equal(asked.length, 1, 'the hand-in goes under the name given the value');
  await page.reload();
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  assert.deepEqual(asked[1], ['Your name, as your teacher will see it:', 'Ada'],
    'the name kept for the next time');
  assert.deepEqual(await velocityField(page), ['5', true, given], 'Ada keeps hers');
});

await check('on a phone, the next student gets the next value', async page => {
  await page.emulate(KnownDevices['iPhone 13']);
  await openStudent(page, 'Ben');
  assert.deepEqual(await velocityField(page), ['3.5', true, given]);
  await page.$eval('#Edit11', e => e.scrollIntoView({ block: 'center' }));
  await page.screenshot({ path: path.join(shots, 'spread-student-phone.png') });
  await runAndHandIn(page);
});

await check("the teacher's hand-ins carry each value, and both reproduce", async () => {
  let handins = [];
  for (let k = 0; k < 100 && !(handins.length === 2 && handins.every(h => h.verdict)); k++) {
    if (k) await new Promise(resolve => setTimeout(resolve, 100));
    handins = await teacher(`/${code}/handins`);
  }
  assert.deepEqual(handins.map(h => [h.student, h.assigned.value, h.verdict?.verdict]),
    [['Ada', 5, 'reproduced'], ['Ben', 3.5, 'reproduced']], JSON.stringify(handins));
});

await check("the teacher's table shows each student's value", async page => {
  await page.goto(`${base}/teacher#${token}`);
  await page.waitForSelector('body[data-ready]', { timeout: 10000 });
  await page.click(`.activity[data-code="${code}"] .show`);
  await page.waitForFunction(() => document.querySelectorAll('#handins tbody tr').length === 2);
  assert.deepEqual(await page.$$eval('#handins tbody tr', rows => rows.map(r =>
    [r.querySelector('.pick').textContent, r.querySelector('.assigned').textContent])),
  [['Ada', 'Max. Velocity 5'], ['Ben', 'Max. Velocity 3.5']]);
});

await browser.close();
server.kill('SIGTERM');
process.exit(failures ? 1 : 0);
