// The readme as a student reads it and does it. Opened from the lab bar it shows as wrapped
// text: nothing of the file lost, its terms, experiments, commands and numbers table inside
// a phone's and a Chromebook's screen, no text under 12 px. Then, in one session on a phone,
// its four experiments are done as it writes them, by taps and typing: the inputs and the
// quoted numbers are read from the readme shown, every button tapped must be enabled at that
// step, the page is opened afresh with ?seed=1 exactly where the readme says "start afresh",
// and every quoted number is checked against the fields, the Measurements panel and the lab
// record.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { KnownDevices } from 'puppeteer-core';
import { longPress, typeIn as typeInto } from './touch_input.mjs';

const PHONE = KnownDevices['iPhone 13'];
const CHROMEBOOK = {
  viewport: { width: 1366, height: 768, deviceScaleFactor: 1 },
  userAgent:
    'Mozilla/5.0 (X11; CrOS x86_64) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0 Safari/537.36',
};
const COUNTS = { once: 1, twice: 2, three: 3, four: 4, five: 5, ten: 10, thirty: 30 };
const escaped = text => text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
// The page writes "…" where the plain-text readme writes "...".
const pageCaption = caption => caption.replace(/\.\.\.$/, '…');

// `shown` as the readme quotes it: each number the same to the fewer decimals of the two
// (the readme may quote 0.78125 where the page shows 0.7813, or 0.00006 for 5.589E-5), the
// words compared as they are ("136 × 73" is "136 x 73").
function agrees(shown, quoted) {
  const tokens = text =>
    String(text)
      .replace(/×/g, 'x')
      .match(/-?\d+(?:\.\d+)?(?:E-?\d+)?|[a-z]+/gi) ?? [];
  const [a, b] = [tokens(shown), tokens(quoted)];
  return (
    a.length === b.length &&
    b.every((q, k) => {
      if (!/\d/.test(q)) return a[k].toLowerCase() === q.toLowerCase();
      const decimals = text => (/e/i.test(text) ? Infinity : text.split('.')[1]?.length ?? 0);
      const fewer = Math.min(decimals(a[k]), decimals(q));
      return Number(a[k]).toFixed(fewer) === Number(q).toFixed(fewer);
    })
  );
}
// The readme's words matched by `pattern`, or a failure that names what it no longer says.
function quoted(text, pattern) {
  const m = text.match(pattern);
  assert.ok(m, `the readme no longer says ${pattern}`);
  return m.slice(1);
}

export async function readmeChecks({ check, open, settle, shots }) {
  const typeIn = (page, id, text) => typeInto(page, id, text, settle);
  const openReadme = async page => {
    await labBar(page, 'Readme');
    await page.waitForFunction(() => document.querySelector('#readmeText h4'));
  };
  // A button of the lab bar, of an open menu or of the form, by its caption: it must answer.
  const captioned = async (page, where, caption) => {
    const [b] = await page.$$(`xpath/.//${where}/button[text()="${pageCaption(caption)}"]`);
    assert.ok(b, `no button "${caption}" in ${where}`);
    assert.equal(await b.evaluate(e => e.disabled), false, `"${caption}" refuses this step`);
    await b.tap();
    await settle(page);
  };
  const labBar = (page, caption) => captioned(page, 'nav[@id="labMenu"]', caption);
  const menuItem = (page, caption) => captioned(page, 'div[@id="contextMenu"]', caption);
  let pressed = new Set(); // the form's buttons pressed in this experiment
  const press = (page, caption) => {
    pressed.add(caption);
    return captioned(page, 'main[@id="form"]', caption);
  };

  // Nothing of the file lost or doubled: the shown text is the file's, without the headings'
  // underlines and the lists' markers, whitespace aside.
  const shownAsTheFile = async page => {
    const file = await page.evaluate(() => fetch('readme4Kolt').then(r => r.text()));
    const words = file
      .split('\n')
      .filter(l => !/^(=+|-+)$/.test(l.trim()))
      .map(l => l.replace(/^(\d+\.|-) +/, ''))
      .join('')
      .replace(/\s+/g, '');
    const shown = await page.$eval('#readmeText', e => e.textContent.replace(/\s+/g, ''));
    assert.equal(shown, words, 'the readme shown is not the file');
    return file;
  };

  for (const [name, device] of [
    ['phone', PHONE],
    ['chromebook', CHROMEBOOK],
  ]) {
    const title = `on a ${name} the readme shows as wrapped text, its tables readable`;
    await check(title, async page => {
      await page.emulate(device);
      await open(page);
      await openReadme(page);
      const file = await shownAsTheFile(page);
      const structure = await page.evaluate(() => {
        const all = sel => [...document.querySelectorAll('#readmeText ' + sel)];
        const terms = dl =>
          [...dl.querySelectorAll('dt')].map(dt => {
            const [t, d] = [dt, dt.nextElementSibling].map(e => e.getBoundingClientRect());
            return { term: dt.textContent, beside: d.top < t.bottom && d.left >= t.right };
          });
        return {
          headings: all('h4').map(h => h.textContent),
          lists: all('dl').map(terms),
          experiments: all('ol > li').length,
          table: all('.tableBox tr').map(tr => tr.cells.length),
          commands: all('pre.commands code').flatMap(c => c.textContent.split('\n')),
          captions: Object.fromEntries(
            [...document.querySelectorAll('#form label')].map(l => [l.htmlFor, l.textContent])
          ),
        };
      });
      const underlined = file.split('\n').flatMap((l, k, ls) =>
        /^-{3,}$/.test(ls[k + 1] ?? '') ? [l] : []
      );
      assert.deepEqual(structure.headings, underlined);
      // The inputs' and the outputs' terms are the form's captions, in the design's order.
      const c = structure.captions;
      const inputs = ['Edit1', 'Edit2', 'Edit14', 'Edit13', 'Edit4', 'Edit11', 'Edit3'];
      const outputs = ['Edit12', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit15',
        'Edit16'];
      assert.deepEqual(structure.lists.map(l => l.map(t => t.term)), [
        inputs.map(id => c[id]),
        outputs.map(id => c[id]),
      ]);
      // A term stands beside its description where there is room, above it on a phone.
      for (const t of structure.lists.flat()) {
        assert.equal(t.beside, name !== 'phone', `the term ${t.term} beside its description`);
      }
      assert.equal(structure.experiments, 4);
      assert.match(structure.headings.join('\n'), /^FOUR EXPERIMENTS/m);
      assert.deepEqual(structure.table, [7, 7, 7, 7]);
      const printed = file.split('\n').filter(l => /^ {4}ljlab-run /.test(l)).length;
      assert.equal(structure.commands.filter(l => /^ljlab-run /.test(l)).length, printed);
      for (const line of structure.commands) assert.match(line, /^(ljlab-run | {4}\S)/);
      // Inside the screen but for what scrolls in its own box; no text under 12 px.
      const layout = await page.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const shown = [...document.querySelectorAll('#Readme *')].filter(
          e => !e.parentElement.closest('pre, .tableBox')
        );
        const out = shown
          .filter(e => {
            const r = e.getBoundingClientRect();
            return r.width > 0 && (r.left < -0.5 || r.right > width + 0.5);
          })
          .map(e => e.tagName + ' ' + e.textContent.slice(0, 30));
        const scrollers = [...document.querySelectorAll('#readmeText pre, #readmeText .tableBox')]
          .filter(e => getComputedStyle(e).overflowX !== 'auto')
          .map(e => e.className);
        const small = [...document.querySelectorAll('#Readme *')]
          .filter(e => [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim()))
          .map(e => [e.tagName, parseFloat(getComputedStyle(e).fontSize)])
          .filter(([, size]) => size < 12);
        return { out, scrollers, small, pageWidth: document.documentElement.scrollWidth, width };
      });
      assert.deepEqual(layout.out, [], 'wider than the screen');
      assert.deepEqual(layout.scrollers, [], 'boxes that do not scroll sideways');
      assert.deepEqual(layout.small, [], 'text under 12 px');
      assert.ok(layout.pageWidth <= layout.width, `the page scrolls sideways ${layout.pageWidth}`);
      await (await page.$('#Readme')).screenshot({ path: path.join(shots, `readme-${name}.png`) });
      await page.$eval('#readmeText .tableBox', e => e.scrollIntoView({ block: 'center' }));
      await page.screenshot({ path: path.join(shots, `readme-${name}-table.png`) });
    });
  }

  const title = "on a phone the readme's experiments, done as written, give its numbers";
  await check(title, async page => {
    const started = Date.now();
    await page.emulate(PHONE);
    await open(page);
    await openReadme(page);
    // Each experiment's words, without its commands.
    const experiments = await page.$$eval('#readmeText ol > li', items =>
      items.map(li =>
        [...li.querySelectorAll(':scope > p')].map(p => p.textContent).join(' ')
      )
    );
    const captions = Object.fromEntries(
      await page.$$eval('#form label', ls => ls.map(l => [l.textContent, l.htmlFor]))
    );
    // Every button of the form an experiment names is one this session pressed in it (and
    // found enabled then): a step the buttons refuse cannot hide in the words.
    const buttons = (await page.$$eval('#form > button', bs => bs.map(b => b.textContent)))
      .sort((a, b) => b.length - a.length);
    const pressedAsNamed = (text, number) => {
      let words = text;
      for (const caption of buttons) {
        const named = new RegExp(`(?<![\\w-])${escaped(caption)}(?![\\w-])`, 'g');
        if (named.test(words)) {
          assert.ok(pressed.has(caption), `experiment ${number} names "${caption}", never pressed`);
        }
        words = words.replace(named, ' ');
      }
      pressed = new Set();
    };
    const captionNames = Object.keys(captions).sort((a, b) => b.length - a.length);
    const pairs = new RegExp(`(${captionNames.map(escaped).join('|')}) (\\d+(?:\\.\\d+)?)`, 'g');
    const names = captionNames.map(escaped).join('|');
    const list = new RegExp(
      `([Tt]ype|the same with) ((?:(?:${names}) \\d+(?:\\.\\d+)?(?:, | and )?)+)`
    );
    // The inputs a part of an experiment types: after "type", or "the same with" as before.
    const inputsOf = (part, before) => {
      const [how, typed] = quoted(part, list);
      const given = Object.fromEntries([...typed.matchAll(pairs)].map(m => [m[1], m[2]]));
      return how.toLowerCase() === 'type' ? given : { ...before, ...given };
    };
    const startAfresh = async () => {
      await open(page, '?seed=1');
    };
    const typeInputs = async inputs => {
      for (const [caption, text] of Object.entries(inputs)) {
        await typeIn(page, captions[caption], text);
      }
    };
    const field = caption => page.$eval('#' + captions[caption], e => e.value);
    const measurements = async () => {
      await page.waitForFunction(() => document.querySelector('#MeasurementsTable tbody tr'));
      const rows = await page.$$eval('#MeasurementsTable tbody tr', rs =>
        rs.map(r => [r.cells[0].textContent, r.cells[1].textContent])
      );
      const row = pattern => rows.find(([k]) => pattern.test(k))?.[1];
      return {
        n: row(/^Actual density/),
        box: row(/^Box/),
        pressure: row(/^Pressure P/),
        factor: row(/^P\/\(nT\)/),
        unwrapped: row(/^Unwrapped/),
      };
    };
    // Does `act` and waits for the panel's measurements of what it did (a configuration's
    // may come first).
    const measured = async (act, of = 'the last run') => {
      const before = await page.evaluate(() => Number(document.body.dataset.measured || 0));
      await act();
      await page.waitForFunction(
        (n, shown) =>
          Number(document.body.dataset.measured) > n &&
          document.querySelector('#MeasurementsTable tbody td:nth-child(2)')?.textContent ===
            shown,
        {},
        before,
        of
      );
      await settle(page);
    };
    const expect = (what, shown, quote) => {
      const text = typeof shown === 'number' ? String(Number(shown.toPrecision(4))) : shown;
      assert.ok(agrees(shown, quote), `${what}: the readme says ${quote}, the page shows ${text}`);
      return `${what} ${text}`;
    };
    // "Run once", "Run three times": how many Runs a part asks for.
    const runCount = part =>
      COUNTS[quoted(part, /Run (once|twice|three times|ten times)/)[0].split(' ')[0]];
    const runTimes = async part => {
      for (let k = 0; k < runCount(part); k++) await press(page, 'Run');
    };

    // 1. From a gas to a liquid: three densities, each from a fresh start.
    {
      const text = experiments[0];
      const parts = text.split(/\bstart afresh\b/i).slice(1);
      assert.equal(parts.length, 3, 'experiment 1 starts afresh three times');
      const [scale] = quoted(text, /tick "([^"]+)" in the view's menu/);
      let inputs = {};
      const found = [];
      for (const [k, part] of parts.entries()) {
        await startAfresh();
        // The view's menu by its ⋮ button first, then by a long press.
        if (k === 0) await page.tap('.menuButton[data-for="image1"]');
        else await longPress(page, '#image1');
        await menuItem(page, scale);
        assert.equal(await page.$eval('#toScale', e => e.checked), true);
        inputs = inputsOf(part, inputs);
        await typeInputs(inputs);
        await press(page, 'Initial Configuration');
        await runTimes(parts[0]);
        await page.tap('.menuButton[data-for="image1"]');
        await measured(() => menuItem(page, 'Show Measurements...'));
        const density = inputs.Density;
        const m = await measurements();
        const shown = [];
        if (k === 0) {
          const [T, pvirial, box, n, pnt, pressure, factor] = quoted(
            text,
            new RegExp('After the third Run T = (\\S+), Pvirial = (\\S+), .*?the box is ' +
              '(\\d+ x \\d+), n = (\\S+)\\), and P/nT-1 = (\\S+)\\. In the Measurements window ' +
              'the pressure is (\\S+ ± \\S+(?: \\(\\w+\\))?) and P/\\(nT\\) = (\\S+):')
          );
          shown.push(
            expect('T', await field('Temperature'), T),
            expect('Pvirial', await field('Pvirial'), pvirial),
            expect('box', m.box, box),
            expect('n', m.n, n),
            expect('P/nT-1', await field('P/nT-1'), pnt),
            expect('P', m.pressure, pressure),
            expect('P/(nT)', m.factor, factor)
          );
        } else {
          // The other densities' numbers, each named by its density: "0.1888 at 0.3".
          const d = escaped(density);
          const at = pattern => quoted(text, new RegExp(pattern.replace('{D}', d)));
          shown.push(
            expect('P/nT-1', await field('P/nT-1'), at('stays small \\(.*?(\\S+) at {D}[,)]')[0]),
            expect('Virial/2T', await field('Virial/2T'),
              quoted(text, /Virial\/2T near 0 \((\S+) and (\S+)\)/)[k - 1]),
            expect('P/(nT)', m.factor, at('(\\S+) at {D} \\(T = ')[0]),
            expect('T', await field('Temperature'), at('at {D} \\(T = (\\S+)\\)')[0])
          );
          if (k === 2) {
            const [box, n] = at('At {D} the box of \\d+ particles is (\\d+ x \\d+), so the ' +
              'actual density is (\\S+),');
            shown.push(expect('box', m.box, box), expect('n', m.n, n));
          }
        }
        found.push(`Density ${density}: ${shown.join(', ')}`);
      }
      for (const line of found) console.log(`# readme experiment 1, ${line}`);
      pressedAsNamed(text, 1);
      await page.screenshot({ path: path.join(shots, 'readme-experiment-1.png') });
    }

    // 2. Pressure against temperature: a sweep, its first points from the lab record.
    {
      const text = experiments[1];
      assert.match(text, /\bStart afresh\b/);
      await startAfresh();
      await typeInputs(inputsOf(text, {}));
      await press(page, 'Initial Configuration');
      await press(page, 'Display P--T');
      const [first] = quoted(text, /The first (\w+) points/);
      const count = COUNTS[first] ?? Number(first);
      await page.waitForFunction(n => charts.Chart1.series[0].points.length >= n,
        { timeout: 60000 }, count);
      const [stop] = quoted(text, /then click "([^"]+)"/);
      await press(page, stop);
      const [idealGas] = quoted(text, /switch on "([^"]+)" in the chart's menu/);
      await page.tap('.menuButton[data-for="Chart1"]');
      await menuItem(page, idealGas);
      assert.ok(await page.evaluate(() => charts.Chart1.line), 'the ideal-gas line is drawn');
      const [mechanical] = quoted(text, /Switch on "([^"]+)":/);
      await longPress(page, '#Chart1');
      await menuItem(page, mechanical);
      await page.waitForFunction(() => charts.Chart1.find('MechanicalSeries').visible);
      const [save] = quoted(text, /\("([^"]+)" lists them in the order they came\)/);
      await page.evaluate(() => {
        window.lastDownload = undefined;
      });
      await labBar(page, save);
      await page.waitForFunction(() => window.lastDownload);
      const [head, ...lines] = (await page.evaluate(() => window.lastDownload.text))
        .trim()
        .split('\n')
        .map(l => l.split(','));
      const points = lines
        .filter(l => l[1] === 'P-T point')
        .map(l => Object.fromEntries(head.map((h, k) => [h, Number(l[k])])));
      const chartPoints = await page.evaluate(() => charts.Chart1.series[0].points.length);
      assert.equal(points.length, chartPoints, 'the lab record holds every point of the chart');
      const firstPoints = points.slice(0, count);
      const [typed] = quoted(text, /of (\S+) T, /);
      const ratios = firstPoints.map(
        p => (p.Pflux + p.Pvirial) / 2 / (Number(typed) * p.Temperature)
      );
      const [low, high, below, of] = quoted(text,
        /from (\S+) to (\S+) of \S+ T, (\d+) of the (\d+) below it/);
      assert.equal(Number(of), count);
      const factors = (from, to) =>
        firstPoints.filter(p => p.Temperature > from && p.Temperature < to)
          .map(p => p.compressibility_factor);
      const [under, uLow, uHigh, uCount] = quoted(text,
        /Below T = (\S+) it is under the ideal gas \(P\/\(nT\) from (\S+) to (\S+) over the (\d+)/);
      const [over, oLow, oHigh, oCount] = quoted(text,
        /above T = (\S+) over it \((\S+) to (\S+) over (\d+) points/);
      const cold = factors(0, Number(under)), hot = factors(Number(over), Infinity);
      const shown = [
        expect('lowest point/line', Math.min(...ratios), low),
        expect('highest', Math.max(...ratios), high),
        expect('below the line', ratios.filter(r => r < 1).length, below),
        expect(`P/(nT) below T = ${under} from`, Math.min(...cold), uLow),
        expect('to', Math.max(...cold), uHigh),
        expect('points', cold.length, uCount),
        expect(`above T = ${over} from`, Math.min(...hot), oLow),
        expect('to', Math.max(...hot), oHigh),
        expect('points', hot.length, oCount),
      ];
      console.log(`# readme experiment 2, the first ${count} of ${points.length} points: ` +
        shown.join(', '));
      await page.screenshot({ path: path.join(shots, 'readme-experiment-2.png') });
      pressedAsNamed(text, 2);
    }

    // 3. Velocity memory and free flight: one saved start, loaded before each longer Run.
    {
      const text = experiments[2];
      assert.match(text, /\bStart afresh\b/);
      await startAfresh();
      await typeInputs(inputsOf(text, {}));
      await press(page, 'Initial Configuration');
      const [save] = quoted(text, /then "([^"]+)" \(in the view's menu/);
      await page.evaluate(() => {
        window.lastDownload = undefined;
      });
      await page.tap('.menuButton[data-for="image1"]');
      await menuItem(page, save);
      await page.waitForFunction(() => window.lastDownload);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ljlab-readme-'));
      const saved = path.join(dir, await page.evaluate(() => window.lastDownload.name));
      fs.writeFileSync(saved, await page.evaluate(() => window.lastDownload.text));
      await measured(() => labBar(page, 'Show Measurements...'), 'the initial configuration');
      const [z10, t10, first] =
        quoted(text, /Z starts at 2T \((\S+) at T = (\S+) after (\d+) steps/);
      assert.equal(await field('# of Time Intervals'), first);
      await measured(() => runTimes(text));
      const [r2first, r2second] = quoted(text, /R2 grows from (\S+) to (\S+),/);
      const shown = [
        expect(`Z after ${first}`, await field('Z'), z10),
        expect('T', await field('Temperature'), t10),
        expect('R2', await field('R2(t-tm)'), r2first),
      ];
      const [load] = quoted(text, /then "([^"]+)" \(in the same places\)/);
      const [s1, s2, s3] = quoted(text,
        /type # of Time Intervals (\d+) and Run; do the same with (\d+) and with (\d+)/);
      const quotes = {
        [s1]: { Z: quoted(text, /is still (\S+) after (\d+)/)[0], R2: r2second },
        [s2]: {
          Z: quoted(text, new RegExp(`falls to (\\S+) after ${s2} steps`))[0],
          R2: quoted(text, new RegExp(`After ${s2} steps R2 is (\\S+);`))[0],
        },
        [s3]: {
          Z: quoted(text, new RegExp(`and (\\S+) after ${s3},`))[0],
          R2: quoted(text, new RegExp(`after ${s3} it jumps to (\\S+) `))[0],
          unwrapped: quoted(text, /which follows them across, is (\S+)\./)[0],
        },
      };
      for (const [stepCount, q] of Object.entries(quotes)) {
        const [chooser] = await Promise.all([page.waitForFileChooser(), labBar(page, load)]);
        const sent = await page.evaluate(() => Number(document.body.dataset.sent));
        await chooser.accept([saved]);
        await page.waitForFunction(n => Number(document.body.dataset.sent) > n, {}, sent);
        await settle(page);
        await typeIn(page, captions['# of Time Intervals'], stepCount);
        await measured(() => press(page, 'Run'));
        shown.push(expect(`Z after ${stepCount}`, await field('Z'), q.Z),
          expect('R2', await field('R2(t-tm)'), q.R2));
        if (q.unwrapped) {
          shown.push(expect('unwrapped', (await measurements()).unwrapped, q.unwrapped));
        }
      }
      fs.rmSync(dir, { recursive: true, force: true });
      console.log(`# readme experiment 3: ${shown.join(', ')}`);
      pressedAsNamed(text, 3);
      await page.screenshot({ path: path.join(shots, 'readme-experiment-3.png') });
    }

    // 4. Energy and the hard core: ten long runs at two radii, each from a fresh start.
    {
      const text = experiments[3];
      const parts = text.split(/\bstart afresh\b/i).slice(1);
      assert.equal(parts.length, 2, 'experiment 4 starts afresh twice');
      const quotes = [
        quoted(text, /It falls run after run, from (\S+) to (\S+)\./),
        quoted(text, /Energy stays at (\S+) to (\S+)\./),
      ];
      let inputs = {};
      const found = [];
      for (const [k, part] of parts.entries()) {
        await startAfresh();
        inputs = inputsOf(part, inputs);
        await typeInputs(inputs);
        await press(page, 'Initial Configuration');
        const energies = [];
        for (let r = 0; r < runCount(parts[0]); r++) {
          await press(page, 'Run');
          energies.push(await field('Energy'));
        }
        found.push(
          `Radius of Particles ${inputs['Radius of Particles']}: ` +
            expect('Energy after the first Run', energies[0], quotes[k][0]) + ', ' +
            expect('after the last', energies[energies.length - 1], quotes[k][1])
        );
      }
      for (const line of found) console.log(`# readme experiment 4, ${line}`);
      pressedAsNamed(text, 4);
    }
    console.log(`# the readme's four experiments took ${(Date.now() - started) / 1000} s`);
  });
}
