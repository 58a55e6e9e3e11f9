// The lab runs here, so that a long command never freezes the page: the page sends the
// events, the lab answers with the journal of what changed, the timers tick here.
importScripts('ljlab.js', 'compiled.js');
let lab = null;
const timers = {};

// Called by the module with each journal, also from inside a long command.
function postJournal(json, answer = false) {
  for (const change of JSON.parse(json)) {
    if (change.t === 'timer') {
      clearInterval(timers[change.id]);
      delete timers[change.id];
      if (change.on) timers[change.id] = setInterval(() => postJournal(lab.tick(change.id)), change.ms);
    }
  }
  postMessage({ journal: json, answer });
}
self.postJournal = postJournal;

onmessage = event => {
  const d = event.data;
  if (d.wasm) { // the page's compiled module
    createLab(fromCompiled(d.wasm)).then(module => { lab = module; postMessage({ ready: true }); });
    return;
  }
  if (d.start) postJournal(lab.start(d.seed, d.separator), true);
  else if (d.click) postJournal(lab.click(d.click), true);
  else if (d.type) postJournal(lab.type(d.type, d.text), true);
  else if (d.boxClosed) postJournal(lab.boxClosed(), true);
  else if ('toScale' in d) postJournal(lab.toScale(d.toScale), true);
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
    const file = '/uploads/' + d.load.name.replace(/[\/]/g, '_');
    lab.FS.writeFile(file, new Uint8Array(d.load.bytes));
    postJournal(lab.loadState(file), true);
    lab.FS.unlink(file);
  }
};
