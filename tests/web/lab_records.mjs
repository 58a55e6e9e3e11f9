// Genuine lab records for the class checks, made by the page's own WebAssembly module in node
// (driven as the page's worker drives it, each box closed as a student closes it), and their
// rows read back independently of the page's reader.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);

// A student's session: a configuration at `density` and `maxVelocity`, a run, then the P-T
// sweep shown for two ticks (three points at velocity bounds up to `maxVelocity`).
export async function labRecord(site, { seed, density, maxVelocity }) {
  globalThis.postJournal ??= () => {};
  const script = path.join(site, 'ljlab.js');
  const lab = await require(script)({ wasmBinary: fs.readFileSync(script.replace(/js$/, 'wasm')) });
  const send = (command, ...args) => {
    for (const change of JSON.parse(`[${lab[command](...args)}]`)) {
      if (change.t === 'box') lab.boxClosed();
    }
  };
  send('start', seed, '.');
  for (const [field, text] of [['Edit1', String(density)], ['Edit2', '40'], ['Edit3', '200'],
    ['Edit11', String(maxVelocity)], ['Edit4', '200']]) {
    send('type', field, text);
  }
  for (const button of ['Button1', 'Button4', 'Button5']) send('click', button);
  send('tick', 'Timer2');
  send('tick', 'Timer2');
  send('click', 'Button9');
  return lab.recordText();
}

// The rows of a record the lab wrote (no quoted cells): each a map from caption to cell.
export function recordRows(text) {
  const [header, ...lines] = text.trim().split('\n').map(line => line.split(','));
  return lines.map(cells => Object.fromEntries(header.map((name, k) => [name, cells[k]])));
}

// `text` with row `row`'s (1-based) cell under `column` replaced by `value`: a typed-in number.
export function withCell(text, row, column, value) {
  const lines = text.split('\n');
  const header = lines[0].split(',');
  const cells = lines[row].split(',');
  cells[header.indexOf(column)] = value;
  lines[row] = cells.join(',');
  return lines.join('\n');
}
