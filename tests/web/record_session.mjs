// A session in the page's WebAssembly module, driven as the page's worker drives it (each box
// closed as the student closes it), in a language with a decimal comma; prints its lab record.
// Usage: node record_session.mjs SITE/ljlab.js
import { createRequire } from 'module';
import { readFileSync } from 'fs';
import { resolve } from 'path';

const require = createRequire(import.meta.url);
globalThis.postJournal = () => {};
const script = resolve(process.argv[2]);
const createLab = require(script);
const lab = await createLab({ wasmBinary: readFileSync(script.replace(/\.js$/, '.wasm')) });

function send(command, ...args) {
  for (const change of JSON.parse(`[${lab[command](...args)}]`)) {
    if (change.t === 'box') {
      lab.boxClosed();
    }
  }
}

send('start', 1234, ',');
send('type', 'Edit2', '60');
send('type', 'Edit3', '100');
send('click', 'Button10');
send('click', 'Button1');
send('type', 'Edit4', '200');
send('click', 'Button4');
send('click', 'Button4');
send('type', 'Edit4', '20');
send('click', 'Button7');
for (const frame of ['20', '20', '30', '30']) {
  send('type', 'Edit4', frame);
  send('tick', 'Timer1');
}
send('click', 'Button8');
send('type', 'Edit4', '100');
send('click', 'Button4');
send('click', 'Button5');
send('tick', 'Timer2');
send('click', 'Button9');
send('click', 'Button4');
send('type', 'Edit1', '0,3');
send('click', 'Button1');
send('click', 'Button4');
process.stdout.write(lab.recordText());
