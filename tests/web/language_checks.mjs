// The page in another language in Debian's chromium (headless, puppeteer-core): ?lang=es on
// a Chromebook and on a phone gives <html lang="es">, Spanish captions and messages, the same
// numbers as English (with a decimal comma) after a seeded Initial Configuration and Run, and
// no caption wider than its box. Screenshots go to build/web/screenshots-i18n. Exits 77
// (skipped) when the site or the browser is missing, 1 under CI (LJLAB_CI=1).
// Usage: node language_checks.mjs SITE_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const site = process.argv[2] && path.resolve(process.argv[2]);
const chromium = '/usr/bin/chromium';
if (!site || !fs.existsSync(path.join(site, 'i18n', 'ljlab_es.json')) ||
    !fs.existsSync(chromium)) {
  console.log('no site built (scripts/web.sh --build) or no chromium');
  process.exit(process.env.LJLAB_CI ? 1 : 77);
}
const { default: puppeteer, KnownDevices } = await import('puppeteer-core');
const shots = path.join(site, '..', 'screenshots-i18n');
fs.rmSync(shots, { recursive: true, force: true });
fs.mkdirSync(shots, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.json': 'application/json', '.svg': 'image/svg+xml' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname)
    .replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--lang=en-US'] });

const screens = [
  ['chromebook', page => page.setViewport({ width: 1366, height: 768 })],
  ['phone', page => page.emulate(KnownDevices['iPhone 13'])],
];
let failures = 0;
async function check(name, screen, body) {
  const page = await browser.newPage();
  try {
    await screen(page);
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
async function open(page, query) {
  await page.goto(base + 'index.html' + query);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
}
async function settle(page) {
  await page.waitForFunction(() => document.body.dataset.answered === document.body.dataset.sent,
    { timeout: 20000 });
}
async function click(page, id) { await page.click('#' + id); await settle(page); }
const OUTPUTS = ['Edit12', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit15',
  'Edit16'];
// Instruction, Initial Configuration and Run at the design's inputs: the outputs' texts.
async function configureAndRun(page) {
  for (const id of ['Button10', 'Button1', 'Button4']) await click(page, id);
  return page.evaluate(ids => ids.map(id => document.getElementById(id).value), OUTPUTS);
}
// The captions (labels, buttons, the lab bar) whose text is wider than their room: a label's
// is its field's width where that is wider (its text is centred over both).
const clipped = page => page.evaluate(() =>
  [...document.querySelectorAll('#form > label, #form > button, #labMenu button')]
    .filter(el => el.offsetParent).map(el => {
      const field = el.htmlFor && document.getElementById(el.htmlFor);
      const room = Math.max(el.clientWidth, field ? field.offsetWidth : 0);
      return el.scrollWidth > room + 1 ? `${el.id || el.htmlFor} "${el.textContent}" ` +
        `${el.scrollWidth} > ${room}` : '';
    }).filter(Boolean));

for (const [screenName, screen] of screens) {
  await check(`Spanish on a ${screenName}: captions, numbers, nothing cut off`, screen,
    async page => {
      await open(page, '?seed=1');
      const english = await configureAndRun(page);
      await open(page, '?seed=1&lang=es');
      assert.equal(await page.$eval('html', h => h.lang), 'es');
      assert.equal(await page.$eval('html', h => h.dir), 'ltr');
      const captions = Object.fromEntries(await page.$$eval('#form label',
        ls => ls.map(l => [l.htmlFor, l.textContent])));
      assert.equal(captions.Edit1, 'Densidad');
      assert.equal(captions.Edit5, 'Temperatura');
      assert.equal(captions.Edit6, 'Energía');
      assert.equal(captions.Edit16, 'Virial/2T');
      assert.equal(await page.$eval('#Button4', b => b.textContent), 'Ejecutar');
      assert.equal(await page.$eval('#language', s => s.value), 'es');
      // The same numbers, written with Spanish's decimal comma.
      assert.deepEqual(await configureAndRun(page), english.map(v => v.replace('.', ',')));
      assert.deepEqual(await clipped(page), []);
      await page.screenshot({ path: path.join(shots, `es-${screenName}.png`), fullPage: true });
    });
}

await check('Spanish messages keep their captions and numbers', screens[0][1], async page => {
  await open(page, '?seed=1&lang=es');
  await click(page, 'Button10');
  await page.click('#Edit1', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type('#Edit1', 'abc');
  await settle(page);
  await click(page, 'Button1');
  await page.waitForSelector('#dialog:not([hidden])');
  const text = await page.$eval('#dialogText', p => p.textContent);
  assert.match(text, /^¡Entrada no válida!/);
  assert.equal(await page.$eval('#dialogDetail', p => p.textContent),
    "Densidad: 'abc' no es un número");
  await page.screenshot({ path: path.join(shots, 'es-message.png') });
});

await check('the lab bar keeps the choice, English by default', screens[0][1], async page => {
  await open(page, '');
  assert.equal(await page.$eval('html', h => h.lang), 'en');
  assert.equal(await page.$eval('#Button4', b => b.textContent), 'Run');
  await Promise.all([page.waitForNavigation(), page.select('#language', 'es')]);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  assert.equal(await page.$eval('#Button4', b => b.textContent), 'Ejecutar');
  assert.equal(await page.evaluate(() => localStorage.getItem('ljlab.language')), 'es');
  await page.evaluate(() => localStorage.removeItem('ljlab.language'));
  // A code the site has no catalogue for, a name every object has among them: English.
  for (const query of ['?lang=xx', '?lang=constructor', '?lang=__proto__']) {
    await open(page, query);
    assert.deepEqual(await page.$eval('html', h => [h.lang, h.dir]), ['en', 'ltr'], query);
    assert.equal(await page.$eval('#Button4', b => b.textContent), 'Run', query);
  }
});

// Right to left (Arabic's direction, tried here without its catalogue): the design's form
// mirrors across its width; the view and the charts keep their own orientation.
await check('right to left mirrors the form, not the view and charts', screens[0][1],
  async page => {
    await open(page, '?seed=1&lang=es');
    const place = () => page.evaluate(() => {
      const form = document.getElementById('form').getBoundingClientRect();
      const at = id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [Math.round(r.left - form.left), Math.round(form.right - r.right)];
      };
      return { edit1: at('Edit1'), view: at('viewBox'), chart: at('Chart1Box'),
        canvas: getComputedStyle(document.getElementById('Chart1')).direction };
    });
    const ltr = await place();
    await page.evaluate(() => { document.documentElement.dir = 'rtl'; });
    const rtl = await place();
    for (const id of ['edit1', 'view', 'chart']) {
      assert.deepEqual(rtl[id], [...ltr[id]].reverse(), id);
    }
    assert.equal(rtl.canvas, 'ltr');
    for (const id of ['Button10', 'Button1', 'Button4']) await click(page, id);
    await page.screenshot({ path: path.join(shots, 'rtl-chromebook.png') });
  });

await browser.close();
server.close();
process.exit(failures ? 1 : 0);
