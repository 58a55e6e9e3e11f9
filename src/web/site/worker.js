// The lab runs here, so that a long command never freezes the page: the page sends the
// events, the lab answers with the journal of what changed, the timers tick here.
/* global createLab, fromCompiled */
importScripts('ljlab.js', 'compiled.js');
let lab = null;
const timers = {};     // each running timer: its interval handle and period
let hidden = false;    // the page's tab is hidden: the movie slows to ten frames a second
const pending = [];    // journals of ticks not yet posted
let flushTimer = null;

// Starts and stops the timers a journal turns on and off.
function followTimers(json) {
  for (const change of JSON.parse(json)) {
    if (change.t === 'timer') {
      clearInterval(timers[change.id]?.handle);
      delete timers[change.id];
      if (change.on) startTimer(change.id, change.ms);
    }
  }
}
function startTimer(id, ms) {
  clearInterval(timers[id]?.handle);
  const every = id === 'Timer1' && hidden ? Math.max(ms, 100) : ms;
  timers[id] = { ms, handle: setInterval(() => tickJournal(lab.tick(id)), every) };
}
// The ticks keep their pace; their journals go to the page together, at most about once per
// screen frame, so that the page is not woken hundreds of times a second.
function tickJournal(json) {
  followTimers(json);
  pending.push(json);
  if (!flushTimer) flushTimer = setTimeout(flush, hidden ? 100 : 16);
}
function flush() {
  clearTimeout(flushTimer);
  flushTimer = null;
  if (pending.length) postMessage({ journals: pending.splice(0), answer: false });
}
// Called by the module with each journal, also from inside a long command.
function postJournal(json, answer = false) {
  followTimers(json);
  flush();
  postMessage({ journal: json, answer });
}
self.postJournal = postJournal;

onmessage = event => {
  const d = event.data;
  flush(); // what the ticks did comes before the answer
  if ('hidden' in d) {
    hidden = d.hidden;
    if (timers.Timer1) startTimer('Timer1', timers.Timer1.ms);
    return;
  }
  if (d.wasm) { // the page's compiled module
    createLab(fromCompiled(d.wasm)).then(module => { lab = module; postMessage({ ready: true }); });
    return;
  }
  if (d.start) postJournal(lab.start(d.seed, d.separator), true);
  else if (d.click) postJournal(lab.click(d.click), true);
  else if (d.type) postJournal(lab.type(d.type, d.text), true);
  else if (d.boxClosed) postJournal(lab.boxClosed(), true);
  else if ('toScale' in d) postJournal(lab.toScale(d.toScale), true);
  else if (d.equilibrate) {
    postJournal(lab.equilibrate(d.equilibrate.temperature, d.equilibrate.steps), true);
  }
  else if (d.results) postMessage({ results: lab.resultsText(), answer: true });
  else if (d.recordText) postMessage({ recordText: lab.recordText(), answer: true });
  else if ('sampling' in d) {
    postJournal(lab.setSampling(d.sampling), !d.sampling);
    if (d.sampling) postMessage({ measurements: lab.measurements(), answer: true });
  } else if (d.measure) postMessage({ measurements: lab.measurements(), answer: true });
  else if (d.series) postJournal(lab.showSeries(d.series, d.shown), true);
  else if (d.save) {
    const file = lab.save(d.save);
    const download = file ? { name: file.split('/').pop(), bytes: lab.FS.readFile(file) } : null;
    postMessage({ journal: lab.journal(), answer: true, download });
  } else if (d.load) {
    lab.FS.mkdirTree('/uploads');
    const file = '/uploads/' + d.load.name.replace(/[/]/g, '_');
    lab.FS.writeFile(file, new Uint8Array(d.load.bytes));
    postJournal(lab.loadState(file, d.load.name), true);
    lab.FS.unlink(file);
  }
};
