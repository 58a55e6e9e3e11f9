// A monkey on the browser edition: random taps, long presses, typing (hostile texts among
// them), menu items, state files, reloads and turns of the device on a phone profile for a
// while, counting what went wrong: page errors, console errors, worker deaths, main-thread
// tasks over 50 ms and boxes, menus or explanations off the screen (checked every 25 actions
// and after every turn). The same seed makes the same actions.
// Usage: node bench/web_monkey.mjs SITE_DIR [minutes] [seed] [device]  (after npm ci in tests/web)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, puppeteer, serveSite } from './site_server.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const minutes = Number(process.argv[3] || 10);
let seed = Number(process.argv[4] || 20261219);
const device = puppeteer.KnownDevices[process.argv[5] || 'iPhone 13'];
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};
const pick = list => list[Math.floor(random() * list.length)];

const { server, base } = await serveSite(site);
const browser = await launchChromium();
const page = await browser.newPage();
await page.emulate(device);
const counts = {
  actions: 0,
  reloads: 0,
  stateFiles: 0,
  pageErrors: 0,
  consoleErrors: 0,
  workerErrors: 0,
  longTasks: 0,
  longestTask: 0,
  turns: 0,
  offScreen: 0,
};
page.on('pageerror', e => {
  counts.pageErrors++;
  console.log('page error:', e.message);
});
page.on('console', m => {
  if (m.type() === 'error' && !/icon|Manifest|favicon/.test(m.text())) {
    counts.consoleErrors++;
    console.log('console:', m.text());
  }
});
// The page's own counts, taken before it goes away.
async function harvest() {
  const inPage = await page
    .evaluate(() => ({
      w: window.workerErrors || 0,
      l: window.longTasks || 0,
      m: window.longestTask || 0,
    }))
    .catch(() => null);
  if (inPage) {
    counts.workerErrors += inPage.w;
    counts.longTasks += inPage.l;
    counts.longestTask = Math.max(counts.longestTask, Math.round(inPage.m));
  }
}
async function open() {
  await harvest();
  await page.goto(base);
  await page.waitForSelector('body[data-ready]', { timeout: 30000 });
  await page.evaluate(() => {
    worker.addEventListener('error', () => {
      window.workerErrors = (window.workerErrors || 0) + 1;
    });
    new PerformanceObserver(list => {
      window.longTasks = (window.longTasks || 0) + list.getEntries().length;
      const longest = Math.max(...list.getEntries().map(e => e.duration));
      window.longestTask = Math.max(window.longestTask || 0, longest);
    }).observe({ type: 'longtask' });
  });
}
const texts = [
  '0.05',
  '50',
  '100',
  '0.3',
  '8',
  '10',
  '20',
  '1000',
  '250',
  '0',
  '-1',
  '',
  ' 12',
  '12 ',
  'abc',
  '1e308',
  '$FF',
  '0,5',
  '9'.repeat(10000),
  '<img src=x onerror=alert(1)>',
  '\u202e5',
  'NaN',
  '1e-300',
  '0.9',
  '0.002',
  '0.07',
];
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-monkey-'));
const stateTexts = [
  '',
  'my notes\n',
  '# ljlab state\nparticles 999999\n',
  '\u0000\u0001\u0002',
  'x'.repeat(200000),
];

// The device turned, as a student turns a phone: its width and height exchanged.
async function turn() {
  counts.turns++;
  const { width, height } = page.viewport();
  await page.setViewport({ ...page.viewport(), width: height, height: width });
  await page.evaluate(
    () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))
  );
}
// The page scrolls sideways, or an open box, menu or explanation lies off the screen.
function offTheScreen() {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const open = document.querySelectorAll(
      '#dialog:not([hidden]), #contextMenu:not([hidden]), #explanation:not([hidden])'
    );
    const out = [...open].filter(e => {
      const r = e.getBoundingClientRect();
      const across = r.left < -0.5 || r.right > width + 0.5;
      return across || r.top < -0.5 || r.bottom > innerHeight + 0.5;
    });
    const sideways = document.documentElement.scrollWidth > width ? ['the page'] : [];
    return [...sideways, ...out.map(e => e.id)];
  });
}
async function countOffScreen(when) {
  const out = await offTheScreen();
  if (!out.length) return;
  counts.offScreen++;
  console.log(`off the screen ${when}: ${out.join(', ')}`);
}

async function act() {
  const kind = random();
  if (kind > 0.96) {
    await turn();
    await countOffScreen(`after turn ${counts.turns}`);
    return;
  }
  const visible = await page.$$eval(
    '#form button:not(:disabled), #labMenu button, .menuButton, #form input, #toScale,' +
      ' #contextMenu:not([hidden]) button:not(:disabled), #dialogOk, #explanationClose,' +
      ' #measurementsClose, #readmeClose',
    es =>
      es
        .filter(e => e.getClientRects().length && !e.closest('[hidden]'))
        .map(e => {
          if (!e.id) e.id = 'monkey-' + Math.random().toString(36).slice(2);
          return e.id;
        })
  );
  if (!visible.length) return;
  const dialog = await page.$('#dialog:not([hidden])');
  if (dialog && random() < 0.8) {
    await page.tap('#dialogOk');
    return;
  }
  if (kind < 0.03) {
    counts.reloads++;
    await open();
    return;
  }
  if (kind < 0.05) {
    counts.stateFiles++;
    const file = path.join(dir, 'monkey.state');
    fs.writeFileSync(file, pick(stateTexts));
    await (await page.$('#stateFile')).uploadFile(file);
    return;
  }
  const id = pick(visible);
  if (id === 'Button3' && random() < 0.7) return; // Exit, now and then
  const el = await page.$(`[id="${id}"]`);
  if (!el) return;
  const isField = await el.evaluate(
    e => e.tagName === 'INPUT' && e.type !== 'checkbox' && e.type !== 'file'
  );
  if (kind < 0.15) {
    const box = await el.boundingBox();
    if (!box) return;
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await new Promise(r => setTimeout(r, 600));
    await page.touchscreen.touchEnd();
  } else if (isField) {
    await el.tap().catch(() => {});
    await el.evaluate(e => e.select());
    const text = pick(texts);
    if (text.length > 100)
      await el.evaluate((e, t) => {
        e.value = t;
        e.dispatchEvent(new Event('input'));
      }, text);
    else await page.keyboard.type(text);
  } else {
    await el.tap().catch(() => {});
  }
  if (!(await page.$eval('#closed', e => e.hidden))) await open(); // after Exit: a fresh lab
}

await open();
const end = Date.now() + minutes * 60000;
while (Date.now() < end) {
  try {
    await act();
    counts.actions++;
    await new Promise(r => setTimeout(r, 20 + random() * 150));
    if (counts.actions % 25 === 0) await countOffScreen(`at action ${counts.actions}`);
  } catch (error) {
    if (!/detached|navigation|Execution context|not clickable|Target closed/.test(error.message))
      throw error;
  }
}
await harvest();
console.log(JSON.stringify(counts));
fs.rmSync(dir, { recursive: true, force: true });
await browser.close();
server.close();
