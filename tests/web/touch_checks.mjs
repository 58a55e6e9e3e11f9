// The browser edition on phones, tablets and touch: every control inside the screen, the
// readme's experiments by taps alone, menus and explanations without a right click or hover,
// the keyboard kept by the message box, results read out, drawing paced by the screen.
import assert from 'node:assert/strict';
import path from 'node:path';
import { KnownDevices } from 'puppeteer-core';
import { longPress, typeIn as typeInto } from './touch_input.mjs';

const PHONE = KnownDevices['iPhone 13'];
const PHONE_LANDSCAPE = KnownDevices['iPhone 13 landscape'];
const IPAD_PORTRAIT = KnownDevices['iPad Mini'];
const IPAD_LANDSCAPE = KnownDevices['iPad Mini landscape'];
const desktop = (width, height, deviceScaleFactor) => ({
  viewport: { width, height, deviceScaleFactor },
  userAgent:
    'Mozilla/5.0 (X11; CrOS x86_64) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0 Safari/537.36',
});
const CHROMEBOOK = desktop(1366, 768, 1);
const PROJECTOR = desktop(1920, 1080, 2);

// Whatever of the page is shown and lies outside the screen's width, and the page's width.
function outsideTheScreen(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const shown = [
      ...document.querySelectorAll(
        '#form > *, #form .box > *, #labMenu > *, #dialog:not([hidden]), ' +
          '#contextMenu:not([hidden]), ' +
          '#Measurements:not([hidden]) *, #explanation:not([hidden])'
      ),
    ].filter(e => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden');
    const out = shown
      .filter(e => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && (r.left < -0.5 || r.right > width + 0.5);
      })
      .map(e => e.id || e.className || e.tagName);
    return { out, scrollWidth: document.documentElement.scrollWidth, width };
  });
}
// The result fields whose text is wider than their box, with the text and the font size,
// once the page has fitted them (a turn fits them at its next frame).
const OUTPUTS = '#Edit12, #Edit5, #Edit6, #Edit7, #Edit8, #Edit9, #Edit10, #Edit15, #Edit16';
async function cutFields(page) {
  const cut = `[...document.querySelectorAll('${OUTPUTS}')].filter(
    e => e.scrollWidth > e.clientWidth)`;
  await page.waitForFunction(`${cut}.length === 0`, { timeout: 5000 }).catch(() => {});
  return page.evaluate(`${cut}.map(
    e => e.id + ' "' + e.value + '" at ' + getComputedStyle(e).fontSize)`);
}
// The particle view, the Run button and the energy chart on the first screen: a student
// watches both while pressing Run.
function offTheFirstScreen(page) {
  return page.evaluate(() => {
    scrollTo(0, 0);
    return ['image1', 'Button4', 'Chart2'].filter(id => {
      const r = document.getElementById(id).getBoundingClientRect();
      const width = document.documentElement.clientWidth;
      return r.top < -0.5 || r.left < -0.5 || r.bottom > innerHeight + 0.5 || r.right > width + 0.5;
    });
  });
}
// The menu buttons that cover particles or a chart's plot, and on a touch screen those that a
// finger 8 pixels beside them (over their own canvas) misses.
function menuButtonFaults(page, touch) {
  return page.evaluate(touch => {
    const faults = [];
    const buttons = [...document.querySelectorAll('.menuButton')];
    for (const b of buttons.filter(e => e.getClientRects().length)) {
      b.scrollIntoView({ block: 'center' });
      const canvas = document.getElementById(b.dataset.for);
      const c = canvas.getBoundingClientRect(), r = b.getBoundingClientRect();
      const chart = Object.values(charts).find(ch => ch.canvas === canvas);
      const k = chart ? c.width / chart.width : 1;
      const p = chart ? chart.plot : { left: 0, top: 0, right: c.width, bottom: c.height };
      const [left, top] = [c.left + p.left * k, c.top + p.top * k];
      const [right, bottom] = [c.left + p.right * k, c.top + p.bottom * k];
      if (r.left < right && r.right > left && r.top < bottom && r.bottom > top) {
        faults.push(`${b.dataset.for}'s button covers it`);
      }
      if (!touch) continue;
      const beside = [[r.left - 8, (r.top + r.bottom) / 2], [(r.left + r.right) / 2, r.bottom + 8]];
      for (const [x, y] of beside) {
        if (document.elementFromPoint(x, y) !== b) faults.push(`${b.dataset.for}'s at ${x},${y}`);
      }
    }
    return faults;
  }, touch);
}
// The fields that a finger 9 pixels above or below them misses (their own label counts).
function fieldTargetFaults(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#form > input')].flatMap(input => {
      const r = input.getBoundingClientRect(), x = (r.left + r.right) / 2;
      return [r.top - 9, r.bottom + 9].filter(y => {
        const hit = document.elementFromPoint(x, y);
        return hit !== input && hit?.control !== input;
      }).map(y => `${input.id} at y ${Math.round(y - r.top)}`);
    })
  );
}
// Texts smaller than 12 pixels on the screen: the page's own and the charts' (12 px in a chart's
// units, at the chart's text scale and its size on the screen).
function smallTexts(page) {
  return page.evaluate(() => {
    const small = [...document.querySelectorAll('body *')]
      .filter(e => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden')
      .filter(e => [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim()))
      .filter(e => parseFloat(getComputedStyle(e).fontSize) < 12)
      .map(e => e.id || e.tagName);
    for (const [name, c] of Object.entries(charts)) {
      if (!c.canvas.getClientRects().length) continue;
      const px = (12 * (c.textScale || 1) * c.canvas.getBoundingClientRect().width) / c.width;
      if (px < 11.99) small.push(`${name} at ${px.toFixed(1)} px`);
    }
    return small;
  });
}
// The open menu and explanation, and the message box, inside the screen (or closed).
function popupsOutside(page) {
  return page.evaluate(() =>
    ['contextMenu', 'explanation', 'dialog'].filter(id => {
      const e = document.getElementById(id);
      if (e.hidden) return false;
      const r = e.getBoundingClientRect();
      const width = document.documentElement.clientWidth;
      return r.left < -0.5 || r.top < -0.5 || r.right > width + 0.5 || r.bottom > innerHeight + 0.5;
    })
  );
}
function assertInside(layout, what) {
  assert.deepEqual(layout.out, [], `${what}: outside the screen`);
  assert.ok(
    layout.scrollWidth <= layout.width,
    `${what}: the page scrolls sideways (${layout.scrollWidth} > ${layout.width})`
  );
}

// A turn of the device, once the page has answered it (its resize handlers have run).
async function turn(page, viewport) {
  await page.setViewport(viewport);
  await page.evaluate(
    () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))
  );
}
export async function touchChecks({ check, open, settle, shots, value, distributionsDrawn }) {
  // A tap where the device has touch, a click where it has a mouse.
  const press = (page, selector) =>
    page.viewport()?.hasTouch ? page.tap(selector) : page.click(selector);
  const tap = async (page, id) => {
    await press(page, '#' + id);
    await settle(page);
  };
  const typeIn = (page, id, text) => typeInto(page, id, text, settle);
  const shot = (page, name) =>
    page.screenshot({ path: path.join(shots, name + '.png'), fullPage: true });

  for (const [name, device] of [
    ['phone', PHONE],
    ['phone-landscape', PHONE_LANDSCAPE],
    ['ipad-portrait', IPAD_PORTRAIT],
    ['ipad-landscape', IPAD_LANDSCAPE],
    ['chromebook', CHROMEBOOK],
    ['projector-2x', PROJECTOR],
  ]) {
    const touch = device.viewport.hasTouch;
    await check(
      `on ${name} every control, the message box, a menu and the panel lie inside the screen`,
      async page => {
        await page.emulate(device);
        await open(page);
        await tap(page, 'Button10');
        await tap(page, 'Button1');
        await page.screenshot({ path: path.join(shots, `${name}-configuration.png`) });
        await tap(page, 'Button4');
        assertInside(await outsideTheScreen(page), 'after a Run');
        assert.deepEqual(await offTheFirstScreen(page), [], 'off the first screen');
        assert.deepEqual(await menuButtonFaults(page, touch), []);
        if (touch) assert.deepEqual(await smallTexts(page), [], 'texts under 12 px');
        if (touch && name === 'ipad-landscape') {
          assert.deepEqual(await fieldTargetFaults(page), [], 'fields a finger misses');
        }
        // Every digit shown: "-0.4944" in the design's 50 pixels of P/nT-1.
        assert.deepEqual(await cutFields(page), [], 'fields that cut their text after a Run');
        assert.match(await value(page, 'Edit15'), /^-?\d\.\d{3,}/);
        await shot(page, `${name}-run`);
        if (!touch) {
          // the design's places where the design fits, scaled to fill a projector
          const [size, fit] = await page.$eval('#Button4', b => {
            const r = b.getBoundingClientRect();
            const zoom = getComputedStyle(document.documentElement).getPropertyValue('--fit');
            return [[r.width, r.height], Number(zoom) || 1];
          });
          assert.deepEqual(size.map(v => Math.round(v / fit)), [82, 30]);
          assert.equal(fit > 1.4, name === 'projector-2x', `the form at ${fit}`);
        }
        // A hostile input is echoed in the message: wrapped inside the box.
        await page.$eval('#Edit1', e => {
          e.value = '9'.repeat(10000) + 'x';
          e.dispatchEvent(new Event('input'));
        });
        await tap(page, 'Button2');
        await tap(page, 'Button1');
        assert.ok(await page.$('#dialog:not([hidden])'));
        assertInside(await outsideTheScreen(page), 'with the message box');
        const box = await page.$eval('#dialog', e => {
          const r = e.getBoundingClientRect();
          return [r.top, r.bottom, innerHeight];
        });
        assert.ok(box[0] >= 0 && box[1] <= box[2], `the message box's top and bottom ${box}`);
        await page.screenshot({ path: path.join(shots, `${name}-message.png`) });
        await tap(page, 'dialogOk');
        await press(page, '.menuButton[data-for="Chart1"]');
        assert.ok(await page.$('#contextMenu:not([hidden])'));
        assertInside(await outsideTheScreen(page), 'with a chart menu');
        await press(page, '#contextMenu button:last-child');
        await settle(page);
        assert.equal(await page.$eval('#Measurements', e => e.hidden), false);
        assertInside(await outsideTheScreen(page), 'with the Measurements panel');
        await distributionsDrawn(page);
        await shot(page, `${name}-measurements`);
        // Turning the device keeps the lab as it was, with a menu open: closed or on the screen.
        const before = await value(page, 'Edit5');
        const { width, height } = device.viewport; // (a change of touch or mobile would reload)
        const turned = { ...device.viewport, width: height, height: width };
        await press(page, '.menuButton[data-for="Chart2"]');
        await turn(page, turned);
        assert.deepEqual(await popupsOutside(page), [], 'turned with a menu');
        assert.equal(await value(page, 'Edit5'), before);
        assertInside(await outsideTheScreen(page), 'turned');
        assert.deepEqual(await cutFields(page), [], 'fields that cut their text, turned');
        await distributionsDrawn(page);
        if (touch) assert.deepEqual(await smallTexts(page), [], 'texts under 12 px, turned');
        await shot(page, `${name}-measurements-turned`);
        // ... and an explanation open when it turns back follows its control.
        await page.keyboard.press('Escape');
        if (touch) await longPress(page, '#Edit3');
        else await page.$eval('#Edit3', e => e.focus()).then(() => page.keyboard.press('F1'));
        assert.equal(await page.$eval('#explanation', e => e.hidden), false);
        await turn(page, device.viewport);
        assert.deepEqual(await popupsOutside(page), [], 'turned back with an explanation');
        assert.deepEqual(await offTheFirstScreen(page), [], 'off the first screen, turned back');
      }
    );
  }

  await check("on a phone the readme's experiments 1 and 2 are done by taps alone", async page => {
    await page.emulate(PHONE);
    await open(page);
    // Targets a finger can hit, and keyboards for numbers.
    const sizes = await page.evaluate(() =>
      [...document.querySelectorAll('#form > button, #labMenu button')]
        .filter(b => b.getClientRects().length)
        .map(b => [
          b.id || b.getAttribute('aria-label') || b.textContent,
          b.getBoundingClientRect().height,
        ])
    );
    for (const [id, height] of sizes) assert.ok(height >= 44, `${id} is ${height} px tall`);
    assert.equal(await page.$eval('#Edit1', e => e.inputMode), 'decimal');
    assert.equal(await page.$eval('#Edit4', e => e.inputMode), 'numeric');
    assert.equal(await page.$eval('#Edit1', e => getComputedStyle(e).fontSize), '16px');
    // Experiment 1: a dilute gas, three long runs.
    await tap(page, 'Button10');
    await tap(page, 'toScale');
    await typeIn(page, 'Edit1', '0.01');
    await typeIn(page, 'Edit2', '100');
    await typeIn(page, 'Edit4', '20000');
    await tap(page, 'Button1');
    for (let k = 0; k < 3; k++) await tap(page, 'Button4');
    assert.equal(await value(page, 'Edit5'), '1.908');
    assert.equal(await value(page, 'Edit8'), '0.01892');
    await page.tap('.menuButton[data-for="image1"]');
    await page.tap('#contextMenu button:last-child'); // Show Measurements…
    await settle(page);
    await page.waitForFunction(() => document.querySelector('#MeasurementsTable tbody tr'));
    const table = Object.fromEntries(
      await page.$$eval('#MeasurementsTable tbody tr', rows =>
        rows.map(r => [r.cells[0].textContent, r.cells[1].textContent])
      )
    );
    assert.match(Object.entries(table).find(([k]) => /^Pressure P/.test(k))[1], /^0\.01934/);
    await shot(page, 'phone-experiment-1');
    await page.tap('#measurementsClose');
    // Experiment 2: a sweep, then the chart's menu by its button and by a long press.
    await tap(page, 'Button2');
    await typeIn(page, 'Edit1', '0.3');
    await typeIn(page, 'Edit11', '8');
    await typeIn(page, 'Edit3', '1000');
    await typeIn(page, 'Edit4', '10');
    await tap(page, 'Button1');
    await tap(page, 'Button5');
    await page.waitForFunction(() => charts.Chart1.series[0].points.length >= 10, {
      timeout: 30000,
    });
    await tap(page, 'Button9');
    const item = async caption => {
      const [b] = await page.$$(`xpath/.//div[@id="contextMenu"]/button[text()="${caption}"]`);
      assert.ok(b, `the menu offers "${caption}"`);
      await page.evaluate(() => {
        window.lastDownload = undefined;
      });
      await b.tap();
      await settle(page);
    };
    await page.tap('.menuButton[data-for="Chart1"]');
    await item('Show Ideal Gas P = nT');
    assert.ok(await page.evaluate(() => charts.Chart1.line));
    await longPress(page, '#Chart1');
    await item('Show Pressure P');
    await page.waitForFunction(() => charts.Chart1.find('MechanicalSeries').visible);
    const legend = await page.evaluate(() =>
      charts.Chart1.legendEntries().map(e => e.legendName || e.name)
    );
    assert.deepEqual(legend.slice(0, 2), ['(Pflux+Pvirial)/2', 'pressure P']);
    for (const [caption, name] of [
      ['Save Image…', 'pressure-vs-temperature.png'],
      ['Save Data…', 'pressure-vs-temperature.csv'],
    ]) {
      await page.tap('.menuButton[data-for="Chart1"]');
      await item(caption);
      await page.waitForFunction(() => window.lastDownload);
      assert.equal(await page.evaluate(() => window.lastDownload.name), name);
    }
    await shot(page, 'phone-experiment-2');
    // An explanation by a long press on a field, closed by its button.
    await longPress(page, '#Edit3');
    assert.match(
      await page.$eval('#explanationText', e => e.textContent),
      /^TimeToEquilibrium\n\n/
    );
    assertInside(await outsideTheScreen(page), 'with an explanation');
    await page.screenshot({ path: path.join(shots, 'phone-explanation.png') });
    await page.tap('#explanationClose');
    assert.equal(await page.$eval('#explanation', e => e.hidden), true);
    // ... and by "What is this?", then a tap on a lab-bar button, which then does nothing else.
    const [help] = await page.$$('xpath/.//nav[@id="labMenu"]/button[text()="What is this?"]');
    await help.tap();
    const [readme] = await page.$$('xpath/.//nav[@id="labMenu"]/button[text()="Readme"]');
    await readme.tap();
    assert.match(await page.$eval('#explanationText', e => e.textContent), /readme4Kolt/);
    assert.equal(await page.$eval('#Readme', e => e.hidden), true);
    await page.tap('#explanationClose');
    await readme.tap();
    await page.waitForFunction(() =>
      /FOUR EXPERIMENTS/.test(document.getElementById('readmeText').textContent)
    );
    assertInside(await outsideTheScreen(page), 'with the readme');
  });

  await check(
    "the message box keeps the keyboard, and a Run's results are read out",
    async page => {
      await open(page);
      await page.click('#Button10');
      await settle(page);
      await page.click('#Button1');
      await settle(page);
      await page.click('#Button4');
      await settle(page);
      assert.match(
        await page.$eval('#announce', e => e.textContent),
        /^Total Time 0\.02, Temperature 2\.11, /
      );
      assert.equal(await page.$$eval('[tabindex]', es => es.filter(e => e.tabIndex > 0).length), 0);
      await page.$eval('#Edit4', e => {
        e.value = 'x';
        e.dispatchEvent(new Event('input'));
      });
      await settle(page);
      await page.click('#Button4');
      await settle(page);
      for (let k = 0; k < 3; k++) {
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'dialogOk');
      }
      await page.keyboard.press('Escape');
      await settle(page);
      assert.equal(await page.$eval('#dialog', e => e.hidden), true);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit4');
      // F1 on the focused field explains it; Escape gives the focus back.
      await page.keyboard.press('F1');
      assert.match(
        await page.$eval('#explanationText', e => e.textContent),
        /^# of Time Intervals\n\n/
      );
      await page.keyboard.press('Escape');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit4');
      // Exit, then Start again.
      await page.click('#Button3');
      await settle(page);
      assert.equal(await page.$eval('#closed', e => e.hidden), false);
      await Promise.all([page.waitForNavigation(), page.click('#startAgain')]);
      await page.waitForSelector('body[data-ready]', { timeout: 20000 });
      assert.equal(await page.$eval('#Button10', b => b.disabled), false);
    }
  );

  await check('a movie draws the view and charts at most once per screen frame', async page => {
    await open(page);
    await page.click('#Button10');
    await settle(page);
    await page.click('#Button1');
    await settle(page);
    await page.evaluate(() => {
      window.frames = 0;
      const count = () => {
        window.frames++;
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    });
    const before = await page.evaluate(() => ({
      frames: window.frames,
      view: Number(document.body.dataset.viewDrawings),
      chart: charts.Chart2.drawings,
      points: charts.Chart2.series[0].points.length,
    }));
    await page.click('#Button7');
    await settle(page);
    await page.waitForFunction(
      n => charts.Chart2.series[0].points.length >= n + 200,
      { timeout: 30000 },
      before.points
    );
    await page.click('#Button8');
    await settle(page);
    const after = await page.evaluate(() => ({
      frames: window.frames,
      view: Number(document.body.dataset.viewDrawings),
      chart: charts.Chart2.drawings,
      points: charts.Chart2.series[0].points.length,
    }));
    const frames = after.frames - before.frames;
    console.log(
      `# movie: ${after.points - before.points} frames of steps, ` +
        `${after.view - before.view} view drawings, ` +
        `${after.chart - before.chart} chart drawings in ${frames} screen frames`
    );
    assert.ok(after.view - before.view <= frames + 1, 'view drawings');
    assert.ok(after.chart - before.chart <= frames + 1, 'chart drawings');
  });

  await check("a hidden tab's movie draws nothing until the tab is seen again", async page => {
    await open(page);
    for (const id of ['Button10', 'Button1', 'Button7']) {
      await page.click('#' + id);
      await settle(page);
    }
    const drawings = () => page.evaluate(() => Number(document.body.dataset.viewDrawings));
    const points = () => page.evaluate(() => charts.Chart2.series[0].points.length);
    const cover = await page.browser().newPage();
    await cover.bringToFront();
    await page.waitForFunction(() => document.hidden, { polling: 50 }); // no frames while hidden
    const [d0, p0] = [await drawings(), await points()];
    await page.waitForFunction(
      n => charts.Chart2.series[0].points.length > n + 2,
      { polling: 50 },
      p0
    );
    assert.equal(await drawings(), d0, 'drawn while hidden');
    await cover.close();
    await page.bringToFront();
    await page.waitForFunction(n => Number(document.body.dataset.viewDrawings) > n, {}, d0);
    assert.ok((await points()) > p0);
    await page.click('#Button8');
    await settle(page);
  });
}
