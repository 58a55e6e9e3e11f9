// The page: lays the design's controls out, sends every click and keystroke to the lab's
// worker, and applies the journal of changes it answers with.
/* global compiledModule, createLab, fromCompiled, PointChart, setDesign, placeField,
   placeButton, arrangeForm, watchCanvas, watchText, fitTexts, WHOLE_FIELDS, LAB_TIPS,
   onLongPress, explainByLongPress, showReadme, setExplaining, explaining, hideExplanation,
   loadActivity, applyActivity, handInButton, tr, trNoop, trMessage, PAGE_LANGUAGE,
   PAGE_LANGUAGES, chooseLanguage */
'use strict';

const params = new URLSearchParams(location.search);
const seed = params.has('seed') ? Number(params.get('seed')) : -1;
// Numbers in the chosen language's syntax (the browser's where the page speaks English).
const numberLocale = PAGE_LANGUAGE === 'en' ? navigator.language : PAGE_LANGUAGE.replace('_', '-');
const separator = (1.5).toLocaleString(numberLocale).charAt(1) === ',' ? ',' : '.';
const form = document.getElementById('form');
const view = document.getElementById('image1');
const memo = document.getElementById('Memo1');
// The design's two charts get their titles, sizes and series from the design (applyDesign).
const charts = {
  Chart2: new PointChart(document.getElementById('Chart2'), '', '', '', separator),
  Chart1: new PointChart(document.getElementById('Chart1'), '', '', '', separator),
  SpeedChart: new PointChart(document.getElementById('SpeedChart'),
    tr('Measurements', 'Speed Distribution'), tr('Measurements', 'speed |v|'),
    tr('Measurements', 'probability density'), separator, { legend: true, startAtZero: true }),
  PairChart: new PointChart(document.getElementById('PairChart'),
    tr('Measurements', 'Pair Distribution g(r)'), tr('Measurements', 'distance r'), 'g(r)',
    separator, { legend: true, startAtZero: true }),
};
const series = {};      // the design's series by name
const seriesChart = {}; // and the chart each stands in
charts.SpeedChart.addSeries('speeds', tr('Measurements', 'speeds'), '#0000c8', 'line', 2);
charts.SpeedChart.addSeries('maxwell', tr('Measurements', 'Maxwell-Boltzmann at T'), '#dc0000',
  'line', 2);
charts.PairChart.addSeries('pairs', 'g(r)', '#0000c8', 'line', 2);
charts.PairChart.addSeries('cutOff', tr('Measurements', 'cut-off'), '#787878', 'line', 1,
  { dash: [6, 4] });
charts.PairChart.addSeries('hardCore', tr('Measurements', 'hard core'), '#008c00', 'line', 1,
  { dash: [8, 3, 2, 3] });
let idealGas = null;       // {density, label} of the P-T chart's ideal-gas line
let idealGasShown = false;
const runningTimers = {}; // Timer1 (the movie) and Timer2 (the sweep) while they tick
const tips = {};           // each control's explanation
const ball = new Image();
ball.src = 'ball.bmp';
// The particle view in its design size (from the design); what it shows since it was last
// whitened, drawn once per animation frame however many journals arrive in between.
let VIEW_W = 0, VIEW_H = 0;
let viewDrawings = [];
let viewDirty = true;
const boxes = [];   // messages waiting to be shown, in order
let pendingFocus = null;
const worker = new Worker('worker.js');
let labClosed = false; // after Exit the page sends the lab nothing more
// Every event sent is answered with one journal: the counts tell a test that all are done.
function send(message) {
  if (labClosed) return;
  document.body.dataset.sent = String(Number(document.body.dataset.sent || 0) + 1);
  worker.postMessage(message);
}
// A message whose body is still being read counts as sent from the start; a file that cannot
// be read goes as an empty one, which the lab refuses with its error box.
async function sendWhenRead(name, read) {
  if (labClosed) return;
  document.body.dataset.sent = String(Number(document.body.dataset.sent || 0) + 1);
  let bytes;
  try { bytes = await read(); } catch { bytes = new ArrayBuffer(0); }
  worker.postMessage({ load: { name, bytes } });
}

// The control's explanation as its tooltip and its accessible description.
function explain(el, tip, heading) {
  tips[el.id] = tip;
  if (!tip) return;
  let described = document.getElementById(el.id + '-tip');
  if (!described) {
    described = document.createElement('span');
    described.id = el.id + '-tip';
    document.getElementById('tips').append(described);
    el.setAttribute('aria-describedby', described.id);
  }
  described.textContent = tip;
  el.title = heading ? heading + '\n\n' + tip : tip;
}

// A chart drawn anew at once when its canvas changes size (the resize cleared it), before the
// screen shows it blank; shown smaller than its size, its texts keep their size.
function watchChart(chart) {
  watchCanvas(chart.canvas, chart.width, chart.height, shown => {
    chart.textScale = Math.max(1, chart.width / shown);
    chart.dirty = true;
    chart.draw();
  });
}

// The design the lab sends first: the places go to the layout; the charts get their titles,
// sizes and series, the view its size.
function applyDesign(d) {
  setDesign(d);
  for (const [name, c] of Object.entries(d.charts)) {
    const chart = charts[name];
    // The file names the menus offer come from the English title.
    chart.englishTitle = c.title;
    c.title = tr('Design', c.title, name);
    Object.assign(chart, { title: c.title, xTitle: tr('Design', c.xTitle, name + '.x'),
      yTitle: tr('Design', c.yTitle, name + '.y'), legend: c.legend });
    chart.canvas.width = chart.width = c.box[2];
    chart.canvas.height = chart.height = c.box[3];
    chart.canvas.setAttribute('aria-label', c.title);
    const menu = document.querySelector(`.menuButton[data-for=${name}]`);
    menu.setAttribute('aria-label', tr('Page', '%1 menu').replace('%1', c.title));
    for (const s of c.series) {
      series[s.name] = chart.addSeries(s.name, s.title, s.colour, s.shape, s.size,
        { inLegend: s.inLegend });
      // The series keeps its English name in the data; its legend label is translated.
      const legend = tr('Design', s.legend, s.legend !== s.title ? s.name + '.legend' : s.name);
      if (legend !== s.title) series[s.name].legendName = legend;
      series[s.name].visible = s.shown;
      seriesChart[s.name] = chart;
    }
    watchChart(chart);
    // The resize above cleared whatever was drawn before the design came: draw it anew.
    chart.dirty = true;
  }
  [VIEW_W, VIEW_H] = [d.view[2], d.view[3]];
  watchCanvas(view, VIEW_W, VIEW_H, () => paintView(view, view.width / VIEW_W));
  viewDirty = true;
  scheduleFrame();
}

function field(name, text, englishCaption, isInput, englishTip) {
  const caption = tr('Design', englishCaption, name);
  const tip = tr('Explanations', englishTip, name);
  const input = document.createElement('input');
  input.id = name; input.value = text; input.autocomplete = 'off';
  const label = document.createElement('label');
  label.htmlFor = name; label.textContent = caption;
  placeField(input, label);
  if (isInput) {
    input.inputMode = WHOLE_FIELDS.has(name) ? 'numeric' : 'decimal';
    input.addEventListener('input', () => send({ type: name, text: input.value }));
  }
  form.append(label, input);
  watchText(input);
  explain(input, tip, caption);
  explainByLongPress(input);
}

function button(name, englishCaption, englishTip) {
  const caption = tr('Design', englishCaption, name);
  const tip = tr('Explanations', englishTip, name);
  const b = document.createElement('button');
  b.id = name; b.type = 'button'; b.textContent = caption;
  placeButton(b);
  b.addEventListener('click', () => send({ click: name }));
  form.append(b);
  explain(b, tip, caption);
  explainByLongPress(b);
}

function drawParticles(c, d) {
  if (!d.scale) {
    for (let k = 0; k < d.at.length; k += 2) c.drawImage(ball, d.at[k], d.at[k + 1]);
    return;
  }
  // Every disc and its periodic images in one path and one fill.
  c.fillStyle = '#5a4fcf';
  c.beginPath();
  for (let k = 0; k < d.at.length; k += 2) {
    for (const dx of [-VIEW_W, 0, VIEW_W]) for (const dy of [-VIEW_H, 0, VIEW_H]) {
      const x = d.at[k] + dx, y = d.at[k + 1] + dy;
      c.moveTo(x + d.w / 2, y);
      c.ellipse(x, y, d.w / 2, d.h / 2, 0, 0, 2 * Math.PI);
    }
  }
  c.fill();
}
// The view at `scale` canvas pixels to a design pixel: white, then what was drawn since.
function paintView(canvas, scale) {
  const c = canvas.getContext('2d');
  c.setTransform(scale, 0, 0, scale, 0, 0);
  c.fillStyle = '#fff'; c.fillRect(0, 0, VIEW_W, VIEW_H);
  for (const d of viewDrawings) drawParticles(c, d);
}

function showNextBox() {
  const dialog = document.getElementById('dialog');
  if (!dialog.hidden || !boxes.length) return;
  const box = boxes[0];
  document.getElementById('dialogText').textContent = trMessage(box.text);
  document.getElementById('dialogDetail').textContent = trMessage(box.detail);
  dialog.classList.toggle('error', box.error);
  document.getElementById('overlay').hidden = false;
  dialog.hidden = false;
  document.getElementById('dialogOk').focus();
}

function closeBox() {
  if (document.getElementById('dialog').hidden) return;
  boxes.shift();
  document.getElementById('dialog').hidden = true;
  document.getElementById('overlay').hidden = true;
  send({ boxClosed: true });
  if (boxes.length) { showNextBox(); return; }
  if (pendingFocus) { pendingFocus.focus(); pendingFocus.select(); pendingFocus = null; }
}

// The fields whose texts a journal changed, fitted to their boxes once it is applied.
const textsToFit = new Set();
function apply(change) {
  const el = document.getElementById(change.id);
  switch (change.t) {
    case 'design': applyDesign(change.v); break;
    case 'field': field(change.id, change.v, change.caption, change.input, change.tip); break;
    case 'button': button(change.id, change.caption, change.tip); break;
    case 'tip':
      explain(el, tr('Explanations', change.v, change.id), el.getAttribute('aria-label') || '');
      break;
    case 'changed': idealGas = change; showIdealGas(idealGasShown); measurementsChanged(); break;
    case 'memo': memo.value = memoText(change.v); break;
    case 'text':
      el.value = change.v;
      textsToFit.add(el);
      if ('note' in change) {
        const caption = document.querySelector(`label[for=${el.id}]`).textContent;
        const heading = `${caption} = ${change.v}`;
        el.title = [heading, tips[el.id], change.note].filter(Boolean).join('\n\n');
      }
      el.setSelectionRange(0, 0);
      break;
    case 'enabled': el.disabled = !change.v; break;
    case 'hidden': el.hidden = change.v; break;
    case 'point': seriesChart[change.id].add(change.id, change.x, change.y); break;
    case 'dropped': seriesChart[change.id].setDropped(change.id, change.n); break;
    case 'clear':
      for (const c of Object.values(charts)) if (c.find(change.id)) c.clear(change.id);
      break;
    case 'visible':
      for (const c of Object.values(charts)) {
        if (c.find(change.id)) c.setVisible(change.id, change.v);
      }
      break;
    case 'timer': runningTimers[change.id] = change.on; break;
    case 'white': viewDrawings = []; viewDirty = true; break;
    case 'draw': viewDrawings.push(change); viewDirty = true; break;
    case 'box': boxes.push(change); showNextBox(); break;
    case 'focus':
      pendingFocus = el;
      if (document.getElementById('dialog').hidden) {
        el.focus(); el.select(); pendingFocus = null;
      }
      break;
    case 'busy':
      document.body.classList.toggle('busy', change.v);
      document.getElementById('progress').textContent = change.v ? tr('Page', 'Running…') : '';
      break;
    case 'close': closeLab(); break;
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
  window.lastDownloadBytes = bytes;
}

// The P-T chart's ideal-gas line P = nT, at the density the window would use.
function showIdealGas(on) {
  idealGasShown = on;
  const shown = on && idealGas && Number.isFinite(idealGas.density);
  charts.Chart1.setReferenceLine(shown ? { slope: idealGas.density, label: idealGas.label } : null);
  scheduleFrame();
}

// The Measurements panel: sampling runs while it is open; its content is asked for at
// most every 100 ms, so that a fast movie pays for a few drawings a second.
const panel = document.getElementById('Measurements');
let measureTimer = null;
function showMeasurements(on) {
  if (panel.hidden === !on) { if (on) panel.scrollIntoView({ block: 'nearest' }); return; }
  panel.hidden = !on;
  send({ sampling: on });
  if (on) panel.scrollIntoView({ block: 'nearest' });
}
function measurementsChanged() {
  if (panel.hidden || measureTimer) return;
  measureTimer = setTimeout(() => {
    measureTimer = null;
    if (!panel.hidden) send({ measure: true });
  }, 100);
}
function applyMeasurements(m) {
  const body = document.querySelector('#MeasurementsTable tbody');
  body.replaceChildren(...m.rows.map(row => {
    const tr = document.createElement('tr');
    for (const text of [row.name, row.value]) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    tr.title = row.tip;
    return tr;
  }));
  const speed = charts.SpeedChart, pair = charts.PairChart;
  speed.setLine('speeds', m.speeds.steps);
  speed.setLine('maxwell', m.speeds.curve);
  speed.dataTable = m.speeds.csv;
  explain(speed.canvas, tr('Measurements', m.speeds.tip), tr('Measurements', 'Speed Distribution'));
  pair.setLine('pairs', m.pairs.line);
  pair.setLine('cutOff', m.pairs.cutOff.points, m.pairs.cutOff.name);
  pair.setLine('hardCore', m.pairs.hardCore.points, m.pairs.hardCore.name);
  pair.dataTable = m.pairs.csv;
  explain(pair.canvas, tr('Measurements', m.pairs.tip),
    tr('Measurements', 'Pair Distribution g(r)'));
  // The panel's data come on their own, after the journal that caused them: their frame too.
  scheduleFrame();
  document.body.dataset.measured = String(Number(document.body.dataset.measured || 0) + 1);
}

// A chart's data file: the desktop's CSV of its visible series, or its own table.
function chartCsv(chart) {
  return chart.dataTable ?? PointChart.tools.chartData(chart.dataSeries());
}
function copyText(text) { navigator.clipboard?.writeText(text).catch(() => {}); }

// The context menu of a chart or the view (right click, the menu key or Shift+F10).
const menu = document.getElementById('contextMenu');
let menuOwner = null;
let pressedInMenu = false; // a press began on the menu since it opened
menu.addEventListener('pointerdown', () => { pressedInMenu = true; });
function closeMenu() {
  menu.hidden = true; menu.replaceChildren();
  if (menuOwner) menuOwner.focus();
  menuOwner = null;
}
function openMenu(owner, x, y, items) {
  menu.replaceChildren();
  for (const item of items) {
    if (!item) { menu.append(document.createElement('hr')); continue; }
    const b = document.createElement('button');
    b.type = 'button'; b.textContent = item.caption;
    b.setAttribute('role', item.checked === undefined ? 'menuitem' : 'menuitemcheckbox');
    if (item.checked !== undefined) b.setAttribute('aria-checked', String(item.checked));
    b.disabled = item.enabled === false;
    b.addEventListener('click', e => {
      // The lifting of the finger that opened the menu by a long press picks nothing.
      if (e.detail > 0 && !pressedInMenu) return;
      closeMenu(); item.action();
    });
    menu.append(b);
  }
  menuOwner = owner;
  pressedInMenu = false;
  menu.hidden = false;
  menuWidth = innerWidth;
  placeMenu(x, y);
  menu.querySelector('button:not(:disabled)')?.focus();
}
// At (x, y), moved inside the screen where it would stand out.
function placeMenu(x, y) {
  const width = document.documentElement.clientWidth;
  menu.style.left = Math.max(4, Math.min(x, width - menu.offsetWidth - 4)) + 'px';
  menu.style.top = Math.max(4, Math.min(y, innerHeight - menu.offsetHeight - 4)) + 'px';
}
// A turn of the device closes the menu (its control is elsewhere now); a screen that only
// grew or shrank in height (a toolbar, a keyboard) keeps it, inside the screen.
let menuWidth = 0;
addEventListener('resize', () => {
  if (menu.hidden) return;
  if (innerWidth !== menuWidth) closeMenu();
  else placeMenu(menu.offsetLeft, menu.offsetTop);
});
menu.addEventListener('keydown', e => {
  const items = [...menu.querySelectorAll('button:not(:disabled)')];
  const k = items.indexOf(document.activeElement);
  if (e.key === 'Escape') closeMenu();
  else if (e.key === 'ArrowDown') items[(k + 1) % items.length].focus();
  else if (e.key === 'ArrowUp') items[(k - 1 + items.length) % items.length].focus();
  else return;
  e.preventDefault();
});
document.addEventListener('mousedown', e => {
  if (!menu.hidden && !menu.contains(e.target)) closeMenu();
});

function labItems() {
  return [null,
    { caption: tr('Menus', 'Copy Lab Record'), action: () => send({ recordText: true }) },
    { caption: tr('Menus', 'Save Lab Record…'), action: () => send({ save: 'record' }) },
    null,
    { caption: tr('Menus', 'Show Measurements…'), action: () => showMeasurements(true) }];
}
function chartItems(chart) {
  const name = PointChart.tools.suggestedName(chart.englishTitle ?? chart.title);
  const encode = text => new TextEncoder().encode(text);
  const items = [
    {
      caption: tr('Menus', 'Save Image…'),
      action: async () => {
        const png = await chart.png();
        return offer(name + '.png', new Uint8Array(await png.arrayBuffer()));
      },
    },
    {
      caption: tr('Menus', 'Save Image as SVG…'),
      action: () => offer(name + '.svg', encode(chart.svg())),
    },
    { caption: tr('Menus', 'Copy Data'), action: () => copyText(chartCsv(chart)) },
    {
      caption: tr('Menus', 'Save Data…'),
      action: () => offer(name + '.csv', encode(chartCsv(chart))),
    },
  ];
  if (chart === charts.Chart1) {
    const mechanical = series.MechanicalSeries;
    items.push({
      caption: tr('Menus', 'Show Ideal Gas P = nT'), checked: idealGasShown,
      action: () => showIdealGas(!idealGasShown),
    });
    items.push({
      caption: tr('Menus', 'Show Pressure P'), checked: mechanical.visible,
      action: () => send({ series: 'MechanicalSeries', shown: !mechanical.visible }),
    });
  }
  return items;
}
function viewItems() {
  const running = Object.values(runningTimers).some(Boolean); // not while the movie or a sweep runs
  const toScale = document.getElementById('toScale');
  return [
    { caption: tr('Menus', 'Save Image…'), action: () => saveViewImage() },
    { caption: tr('Menus', 'Save State…'), action: () => send({ save: 'state' }) },
    {
      caption: tr('Menus', 'Load State…'), enabled: !running,
      action: () => document.getElementById('stateFile').click(),
    },
    null,
    {
      caption: tr('Menus', 'Draw Particles to Scale'), checked: toScale.checked,
      action: () => { toScale.checked = !toScale.checked; send({ toScale: toScale.checked }); },
    },
  ];
}
// The menu opens by a right click, a long press, the menu button beside the canvas, or from
// the keyboard.
function installMenu(el, items) {
  el.addEventListener('contextmenu', e => {
    e.preventDefault();
    if (menu.hidden || menuOwner !== el) openMenu(el, e.clientX, e.clientY, items());
  });
  onLongPress(el, e => { if (menu.hidden) openMenu(el, e.clientX, e.clientY, items()); });
  const button = document.querySelector(`.menuButton[data-for="${el.id}"]`);
  button?.addEventListener('click', () => {
    const r = button.getBoundingClientRect();
    openMenu(el, r.right, r.bottom, items());
  });
  el.addEventListener('keydown', e => {
    if (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) {
      e.preventDefault();
      const r = el.getBoundingClientRect();
      openMenu(el, r.left + 20, r.top + 20, items());
    }
  });
}

// A button of the lab bar, before its checkbox: `caption` the English one (trNoop marks it).
function labBarItem(caption, action) {
  const bar = document.getElementById('labMenu');
  const b = document.createElement('button');
  const shown = tr(caption in MENU_TEXTS ? 'Menus' : 'Page', caption);
  b.type = 'button'; b.textContent = shown; b.addEventListener('click', action);
  bar.insertBefore(b, document.getElementById('toScaleLabel'));
  explainByLongPress(b);
  explain(b, LAB_TIPS[caption], shown);
  return b;
}
// The lab bar's texts that are the window's menu texts too.
const MENU_TEXTS = Object.fromEntries([trNoop('Menus', 'Copy Results'),
  trNoop('Menus', 'Save Lab Record…'), trNoop('Menus', 'Save State…'),
  trNoop('Menus', 'Load State…'), trNoop('Menus', 'Show Measurements…')].map(t => [t, true]));
// The lab record's text, for a hand-in.
let recordWaiter = null;
function askRecord() {
  return new Promise(resolve => {
    recordWaiter = resolve;
    send({ recordText: true });
  });
}

// The instruction text line by line in the language in use (the catalogue files each line
// under Memo1.1 ... Memo1.17).
function memoText(text) {
  if (PAGE_LANGUAGE === 'en') return text;
  return text.split('\n').map((line, k) => tr('Design', line, 'Memo1.' + (k + 1))).join('\n');
}

// The lab bar's language choice, each language in its own name: kept, and shown on reload.
function languageChoice(bar) {
  const label = document.createElement('label');
  label.id = 'languageLabel';
  //: The lab bar's choice of the page's language.
  label.append(tr('Page', 'Language') + ' ');
  const select = document.createElement('select');
  select.id = 'language';
  for (const [code, name] of Object.entries(PAGE_LANGUAGES)) {
    select.append(new Option(name, code, false, code === PAGE_LANGUAGE));
  }
  select.addEventListener('change', () => chooseLanguage(select.value));
  label.append(select);
  bar.append(label);
}

// The lab's menu beside the form: what the window's context menus offer.
function labMenu() {
  const bar = document.getElementById('labMenu');
  const item = labBarItem;
  item('Copy Results', () => send({ results: true }));
  item('Save Lab Record…', () => send({ save: 'record' }));
  item('Save State…', () => send({ save: 'state' }));
  const chooser = document.getElementById('stateFile');
  item('Load State…', () => chooser.click());
  item('Show Measurements…', () => showMeasurements(true));
  item(trNoop('Page', 'Readme'), () => showReadme(true));
  const help = item(trNoop('Page', 'What is this?'), () => setExplaining(!explaining));
  help.id = 'explainMode';
  help.setAttribute('aria-pressed', 'false');
  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    if (file) sendWhenRead(file.name, () => file.arrayBuffer());
    chooser.value = '';
  });
  const scale = document.createElement('label');
  scale.id = 'toScaleLabel';
  explainByLongPress(scale);
  scale.innerHTML = '<input type="checkbox" id="toScale"> ';
  scale.append(tr('Menus', 'Draw Particles to Scale'));
  bar.append(scale);
  languageChoice(bar);
  const scaleTip = tr('Menus', 'Each particle as a disc of its real size (diameter 1, the ' +
    'Lennard-Jones sigma), so that a gas, a liquid and a packed lattice look different.');
  explain(scale, scaleTip, tr('Menus', 'Draw Particles to Scale'));
  document.getElementById('toScale')
    .addEventListener('change', e => send({ toScale: e.target.checked }));
  for (const chart of Object.values(charts)) {
    installMenu(chart.canvas, () => [...chartItems(chart), ...labItems()]);
  }
  installMenu(view, () => [...viewItems(), ...labItems()]);
  document.getElementById('measurementsClose')
    .addEventListener('click', () => showMeasurements(false));
  document.getElementById('EquilibrateGroup').addEventListener('submit', e => {
    e.preventDefault();
    send({ equilibrate: {
      temperature: document.getElementById('EquilibrateTemperature').value,
      steps: document.getElementById('EquilibrateSteps').value,
    } });
  });
  document.addEventListener('keydown', e => {
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'm') {
      e.preventDefault();
      showMeasurements(panel.hidden);
    }
  });
}

// Everything is drawn here, once per animation frame, from the latest state: a fast movie
// costs no more drawing than the screen shows (and none in a hidden tab).
let viewPaints = 0;
let framePending = false;
// Asks for a frame when something may have changed; an idle page asks for none.
function scheduleFrame() {
  if (!framePending) { framePending = true; requestAnimationFrame(frame); }
}
function frame() {
  framePending = false;
  for (const c of Object.values(charts)) c.draw();
  if (viewDirty && VIEW_W) {
    viewDirty = false;
    paintView(view, view.width / VIEW_W);
    document.body.dataset.viewDrawings = String(++viewPaints);
  }
}
function saveViewImage() {
  const canvas = document.createElement('canvas');
  canvas.width = VIEW_W; canvas.height = VIEW_H;
  paintView(canvas, 1);
  canvas.toBlob(async b => offer('image1.png', new Uint8Array(await b.arrayBuffer())), 'image/png');
}

// Exit: nothing but "Start again" answers. An open menu or explanation is closed, every other
// part of the page is made inert, and the keyboard's shortcuts and a dropped file do nothing.
function closeLab() {
  closeMenu();
  hideExplanation();
  setExplaining(false);
  labClosed = true;
  const closed = document.getElementById('closed');
  for (const el of document.body.children) if (el !== closed) el.inert = true;
  document.title = tr('Page', 'ljlab (closed)');
  document.getElementById('progress').textContent = tr('Page', 'The lab is closed.');
  closed.hidden = false;
  document.getElementById('startAgain').focus();
}
window.addEventListener('keydown', e => { if (labClosed) e.stopImmediatePropagation(); }, true);
// A file dropped on the closed page is neither loaded nor opened in the page's place.
for (const type of ['dragover', 'drop']) {
  window.addEventListener(type, e => { if (labClosed) e.preventDefault(); }, true);
}
document.getElementById('startAgain').addEventListener('click', () => location.reload());

// After a command the worker answered, its results are read out to a screen reader.
const OUTPUTS = ['Edit12', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit15',
  'Edit16'];
function announceResults() {
  const parts = OUTPUTS.map(id => {
    const label = document.querySelector(`label[for=${id}]`);
    return label ? `${label.textContent} ${document.getElementById(id).value}` : '';
  });
  document.getElementById('announce').textContent = parts.filter(Boolean).join(', ');
}

// Counts the worker's answers to the events sent: a test waits until they are equal.
function countAnswer() {
  document.body.dataset.answered = String(Number(document.body.dataset.answered || 0) + 1);
}

worker.onmessage = event => {
  const d = event.data;
  if (d.ready) {
    performance.mark('lab-loaded');
    if (document.hidden) worker.postMessage({ hidden: true }); // a tab opened in the background
    // At a class activity the teacher's seed (none: the clock's, one per student).
    loadActivity().then(a => {
      const given = a ? (typeof a.seed === 'number' ? a.seed : -1) : seed;
      send({ start: true, seed: given, separator });
      handInButton(labBarItem, askRecord);
    });
    return;
  }
  if (d.measurements) {
    applyMeasurements(JSON.parse(d.measurements));
    if (d.answer) countAnswer();
    return;
  }
  if (d.recordText !== undefined) {
    if (recordWaiter) recordWaiter(d.recordText);
    else copyText(d.recordText);
    recordWaiter = null;
    window.lastCopy = d.recordText;
    if (d.answer) countAnswer();
    return;
  }
  if (d.results !== undefined) {
    window.lastResults = d.results;
    countAnswer();
    navigator.clipboard?.writeText(d.results).catch(() => {});
    return;
  }
  if (d.download) offer(d.download.name, d.download.bytes);
  let results = false;
  const changes = (d.journals || [d.journal]).flatMap(journal => JSON.parse(journal));
  // Of a field's texts in one batch of ticks only the last is shown: the others are skipped.
  const lastText = {};
  changes.forEach((change, k) => { if (change.t === 'text') lastText[change.id] = k; });
  changes.forEach((change, k) => {
    if (change.t === 'text' && lastText[change.id] !== k) return;
    apply(change);
    results ||= change.t === 'text' && change.id === 'Edit12';
  });
  fitTexts(textsToFit);
  textsToFit.clear();
  if (d.answer && results) announceResults();
  if (d.answer) countAnswer();
  scheduleFrame();
  labReady();
  document.body.dataset.journals = String(Number(document.body.dataset.journals || 0) + 1);
};
// A translated caption wider than its room is set smaller, down to 70 % of its size, and then
// wraps: never cut off. A label's room is its field's width where that is wider; English
// captions stay as the design sets them.
function fitCaption(el, room) {
  el.style.fontSize = ''; el.style.whiteSpace = ''; el.style.lineHeight = '';
  const full = parseFloat(getComputedStyle(el).fontSize);
  for (let size = full - 0.5; size >= full * 0.7 && el.scrollWidth > room; size -= 0.5) {
    el.style.fontSize = size + 'px';
  }
  if (el.scrollWidth > room) { el.style.whiteSpace = 'normal'; el.style.lineHeight = '1.05'; }
}
function fitCaptions() {
  if (PAGE_LANGUAGE === 'en') return;
  for (const b of document.querySelectorAll('#form > button')) fitCaption(b, b.clientWidth);
  for (const label of document.querySelectorAll('#form > label')) {
    const field = document.getElementById(label.htmlFor);
    fitCaption(label, Math.max(label.clientWidth, field ? field.offsetWidth : 0));
  }
}
addEventListener('resize', () => { if (document.body.dataset.ready) fitCaptions(); });

// The page is ready when the lab has answered and the page's own helpers are loaded.
function labReady() {
  const loading = document.getElementById('loading');
  if (!loading || !PointChart.tools || !document.getElementById('Edit1')) return;
  loading.remove();
  arrangeForm(form);
  fitCaptions();
  applyActivity((id, text) => send({ type: id, text }), separator);
  document.body.dataset.ready = '1';
  performance.mark('ready');
}
// The module is compiled once (compiled.js) and handed to the lab's worker: the two instances
// share the compiled code.
compiledModule.then(wasm => worker.postMessage({ wasm }));
compiledModule.then(wasm => createLab(fromCompiled(wasm))).then(tools => {
  performance.mark('tools-loaded');
  PointChart.tools = tools;
  for (const c of Object.values(charts)) c.dirty = true;
  scheduleFrame();
  labReady();
});
document.getElementById('dialogOk').addEventListener('click', closeBox);
// The message box keeps the keyboard until it is closed: Tab stays on OK, Escape is OK.
document.getElementById('dialog').addEventListener('keydown', e => {
  if (e.key === 'Tab') { e.preventDefault(); document.getElementById('dialogOk').focus(); }
  else if (e.key === 'Escape') { e.preventDefault(); closeBox(); }
});
ball.onload = () => { viewDirty = true; scheduleFrame(); };
watchChart(charts.SpeedChart);
watchChart(charts.PairChart);
// A hidden tab's movie runs at no more than ten frames a second; its drawing waits for the
// tab to be seen again.
document.addEventListener('visibilitychange', () => {
  worker.postMessage({ hidden: document.hidden });
});
labMenu();
scheduleFrame();
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
