// The page: lays the design's controls out, sends every click and keystroke to the lab's
// worker, and applies the journal of changes it answers with.
'use strict';

// Design places: field [x, y, width, label x, label y], button [x, y, width, height].
const FIELDS = {
  Edit1: [640, 59, 100, 640, 39], Edit2: [640, 108, 100, 640, 89], Edit14: [640, 158, 100, 640, 138],
  Edit13: [640, 207, 100, 640, 187], Edit4: [640, 256, 100, 640, 236], Edit11: [640, 305, 100, 640, 286],
  Edit3: [768, 482, 110, 768, 463], Edit12: [768, 59, 110, 768, 39], Edit5: [768, 108, 110, 768, 89],
  Edit6: [768, 158, 110, 768, 138], Edit7: [768, 207, 110, 768, 187], Edit8: [768, 256, 110, 768, 236],
  Edit9: [768, 305, 110, 768, 286], Edit10: [768, 354, 110, 768, 335], Edit15: [768, 404, 50, 760, 384],
  Edit16: [827, 404, 51, 822, 384],
};
const BUTTONS = {
  Button10: [30, 345, 80, 30], Button1: [118, 345, 129, 30], Button2: [256, 345, 82, 30],
  Button4: [345, 345, 82, 30], Button7: [433, 345, 93, 30], Button8: [532, 345, 92, 30],
  Button3: [650, 345, 92, 30], Button5: [778, 542, 92, 30], Button9: [768, 581, 110, 31],
  Button6: [778, 620, 92, 31],
};
// Keyboard order of the design.
const TAB_ORDER = ['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10',
  'Button1', 'Button2', 'Edit11', 'Button3', 'Button4', 'Button5', 'Edit12', 'Chart1', 'Button6',
  'Chart2', 'Button7', 'Button8', 'Button9', 'Edit3', 'Edit13', 'Edit14', 'Button10', 'Memo1',
  'Edit15', 'Edit16'];

const params = new URLSearchParams(location.search);
const seed = params.has('seed') ? Number(params.get('seed')) : -1;
const separator = (1.5).toLocaleString(navigator.language).charAt(1) === ',' ? ',' : '.';
const form = document.getElementById('form');
const view = document.getElementById('image1');
const memo = document.getElementById('Memo1');
const charts = {
  Chart2: new PointChart(document.getElementById('Chart2'), 'Energy Evolution', 'Evolution Time', 'Kinetic Energy', true, separator),
  Chart1: new PointChart(document.getElementById('Chart1'), 'Pressure Vs Temperature', 'temperature', 'pressure', false, separator),
};
const series = {
  Series2: charts.Chart2.addSeries('Series2', 'Kinetic', '#ff0000', 'circle', 5),
  Series3: charts.Chart2.addSeries('Series3', 'Potential', '#008000', 'square', 3),
  Series1: charts.Chart1.addSeries('Series1', '(Pflux + Pvirial)/2', '#ff0000', 'circle', 7),
  MechanicalSeries: charts.Chart1.addSeries('MechanicalSeries', 'mechanical pressure', '#009600', 'square', 7),
};
series.Series1.legendName = '(Pflux+Pvirial)/2';
series.MechanicalSeries.legendName = 'fluid P';
series.MechanicalSeries.inLegend = true;
const ball = new Image();
ball.src = 'ball.bmp';
let drawing = null; // the last particle drawing, kept to draw again
const boxes = [];   // messages waiting to be shown, in order
let pendingFocus = null;
const worker = new Worker('worker.js');
// Every event sent is answered with one journal: the counts tell a test that all are done.
function send(message) {
  document.body.dataset.sent = String(Number(document.body.dataset.sent || 0) + 1);
  worker.postMessage(message);
}

function field(name, text, caption, isInput) {
  const [x, y, w, lx, ly] = FIELDS[name];
  const input = document.createElement('input');
  input.id = name; input.value = text; input.autocomplete = 'off';
  Object.assign(input.style, { left: x + 'px', top: y + 'px', width: w + 'px' });
  const label = document.createElement('label');
  label.htmlFor = name; label.textContent = caption;
  Object.assign(label.style, { left: lx + 'px', top: ly + 'px', width: (x - lx) * 2 + w + 'px' });
  if (isInput) input.addEventListener('input', () => send({ type: name, text: input.value }));
  form.append(label, input);
}

function button(name, caption) {
  const [x, y, w, h] = BUTTONS[name];
  const b = document.createElement('button');
  b.id = name; b.type = 'button'; b.textContent = caption;
  Object.assign(b.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
  b.addEventListener('click', () => send({ click: name }));
  form.append(b);
}

function whiten() {
  const c = view.getContext('2d');
  c.fillStyle = '#fff'; c.fillRect(0, 0, view.width, view.height);
  drawing = null;
}

function drawParticles(d) {
  const c = view.getContext('2d');
  drawing = d;
  if (!d.scale) {
    for (let k = 0; k < d.at.length; k += 2) c.drawImage(ball, d.at[k], d.at[k + 1]);
    return;
  }
  c.fillStyle = '#5a4fcf';
  for (let k = 0; k < d.at.length; k += 2) {
    for (const dx of [-view.width, 0, view.width]) for (const dy of [-view.height, 0, view.height]) {
      c.beginPath(); c.ellipse(d.at[k] + dx, d.at[k + 1] + dy, d.w / 2, d.h / 2, 0, 0, 2 * Math.PI); c.fill();
    }
  }
}

function showNextBox() {
  const dialog = document.getElementById('dialog');
  if (!dialog.hidden || !boxes.length) return;
  const box = boxes[0];
  document.getElementById('dialogText').textContent = box.text;
  document.getElementById('dialogDetail').textContent = box.detail;
  dialog.classList.toggle('error', box.error);
  document.getElementById('overlay').hidden = false;
  dialog.hidden = false;
  document.getElementById('dialogOk').focus();
}

function closeBox() {
  boxes.shift();
  document.getElementById('dialog').hidden = true;
  document.getElementById('overlay').hidden = true;
  send({ boxClosed: true });
  if (boxes.length) { showNextBox(); return; }
  if (pendingFocus) { pendingFocus.focus(); pendingFocus.select(); pendingFocus = null; }
}

function apply(change) {
  const el = document.getElementById(change.id);
  switch (change.t) {
    case 'field': field(change.id, change.v, change.caption, change.input); break;
    case 'button': button(change.id, change.caption); break;
    case 'memo': memo.value = change.v; break;
    case 'text':
      el.value = change.v;
      if ('note' in change) el.title = change.note;
      el.setSelectionRange(0, 0);
      break;
    case 'enabled': el.disabled = !change.v; break;
    case 'hidden': el.hidden = change.v; break;
    case 'point': { const s = series[change.id]; charts[s === series.Series2 || s === series.Series3 ? 'Chart2' : 'Chart1'].add(change.id, change.x, change.y); break; }
    case 'clear': for (const c of Object.values(charts)) if (c.find(change.id)) c.clear(change.id); break;
    case 'visible': for (const c of Object.values(charts)) if (c.find(change.id)) c.setVisible(change.id, change.v); break;
    case 'white': whiten(); break;
    case 'draw': drawParticles(change); break;
    case 'box': boxes.push(change); showNextBox(); break;
    case 'focus': pendingFocus = el; if (document.getElementById('dialog').hidden) { el.focus(); el.select(); pendingFocus = null; } break;
    case 'busy': document.body.classList.toggle('busy', change.v); document.getElementById('progress').textContent = change.v ? 'Running…' : ''; break;
    case 'close': form.inert = true; document.title = 'ljlab (closed)'; document.getElementById('progress').textContent = 'The lab is closed: reload the page to start again.'; break;
  }
}

// Hands a file the lab wrote to the browser as a download.
function offer(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  window.lastDownload = { name, text: new TextDecoder().decode(bytes) };
}

// The lab's menu beside the form: what the window's context menus offer.
function labMenu() {
  const menu = document.getElementById('labMenu');
  const item = (caption, action) => {
    const b = document.createElement('button');
    b.type = 'button'; b.textContent = caption; b.addEventListener('click', action);
    menu.append(b);
  };
  item('Copy Results', () => send({ results: true }));
  item('Save Lab Record…', () => send({ save: 'record' }));
  item('Save State…', () => send({ save: 'state' }));
  const chooser = document.getElementById('stateFile');
  item('Load State…', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files[0];
    if (file) send({ load: { name: file.name, bytes: await file.arrayBuffer() } });
    chooser.value = '';
  });
  const scale = document.createElement('label');
  scale.innerHTML = '<input type="checkbox" id="toScale"> Draw Particles to Scale';
  scale.title = 'Each particle as a disc of its real size (diameter 1, the Lennard-Jones sigma), so that a gas, a liquid and a packed lattice look different.';
  menu.append(scale);
  document.getElementById('toScale').addEventListener('change', e => send({ toScale: e.target.checked }));
}

function frame() {
  for (const c of Object.values(charts)) c.draw();
  requestAnimationFrame(frame);
}

worker.onmessage = event => {
  const d = event.data;
  if (d.ready) { send({ start: true, seed, separator }); return; }
  if (d.results !== undefined) {
    window.lastResults = d.results;
    document.body.dataset.answered = String(Number(document.body.dataset.answered || 0) + 1);
    navigator.clipboard?.writeText(d.results).catch(() => {});
    return;
  }
  if (d.download) offer(d.download.name, d.download.bytes);
  for (const change of JSON.parse(d.journal)) apply(change);
  if (d.answer) document.body.dataset.answered = String(Number(document.body.dataset.answered || 0) + 1);
  if (document.getElementById('loading')) {
    document.getElementById('loading').remove();
    TAB_ORDER.forEach((id, k) => { const e = document.getElementById(id); if (e) e.tabIndex = k + 1; });
    document.body.dataset.ready = '1';
  }
  document.body.dataset.journals = String(Number(document.body.dataset.journals || 0) + 1);
};
document.getElementById('dialogOk').addEventListener('click', closeBox);
ball.onload = () => { if (drawing) drawParticles(drawing); };
whiten();
labMenu();
requestAnimationFrame(frame);
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
