// Where the controls stand: the design's places on a screen as wide as the design, one
// column a narrow screen scrolls down, the design's keyboard order as the order of the
// elements, and canvases drawn at the pixels they cover on the screen.
'use strict';

// The design's places, from the lab's design table: each field's and its label's, each
// button's, the view's, the charts' and the memo's [x, y, width, height], and the keyboard
// order (a chart stands for the box that holds it).
let DESIGN = null;
function setDesign(d) {
  DESIGN = d;
  const root = document.documentElement.style;
  root.setProperty('--form-w', d.canvas[0] + 'px');
  root.setProperty('--form-h', d.canvas[1] + 'px');
  root.setProperty('--view-aspect', d.view[2] / d.view[3]);
  for (const name of ['Chart1', 'Chart2']) {
    const [, , w, h] = d.charts[name].box;
    root.setProperty(`--${name.toLowerCase()}-aspect`, w / h);
  }
  place(document.getElementById('Memo1'), d.memo);
  fitToScreen();
}
function designBoxes() {
  const { view, charts } = DESIGN;
  return { viewBox: view, Chart2Box: charts.Chart2.box, Chart1Box: charts.Chart1.box };
}
// The narrow layouts' order, top to bottom: the instruction, the progress and the view, the
// buttons, the energy chart, the inputs, the outputs, the P-T controls and chart (each
// layout's style moves a few of these; ten apart, so that it can put one between two).
// prettier-ignore
const COLUMN = [
  'Memo1', 'viewBox', 'progress', 'Button10', 'Button1', 'Button2', 'Button4', 'Button7',
  'Button8', 'Button3', 'Chart2Box', 'Edit1', 'Edit2', 'Edit14', 'Edit13', 'Edit4', 'Edit11',
  'Edit3', 'Edit12', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit15', 'Edit16',
  'Button5', 'Button9', 'Button6', 'Chart1Box'
];
// Fields that take whole numbers; the others take decimals.
const WHOLE_FIELDS = new Set(['Edit2', 'Edit3', 'Edit4']);

function place(el, [x, y, w, h]) {
  const s = el.style;
  s.setProperty('--x', x + 'px');
  s.setProperty('--y', y + 'px');
  s.setProperty('--w', w + 'px');
  if (h !== undefined) s.setProperty('--h', h + 'px');
}
// A field at its place, its label's caption centred where the design puts it.
function placeField(input, label) {
  const f = DESIGN.fields[input.id];
  place(input, f.box.slice(0, 3));
  place(label, f.label.slice(0, 3));
  // and the field's place on its label, which stretches a touch target over the field
  const [x, y, w] = f.box;
  for (const [name, v] of [['--fx', x], ['--fy', y], ['--fw', w]]) {
    label.style.setProperty(name, v + 'px');
  }
}
function placeButton(b) {
  place(b, DESIGN.buttons[b.id]);
}

// The form's elements in the design's keyboard order (each label just before its field,
// everything else after), each with its place in the column.
function arrangeForm(form) {
  const boxes = designBoxes();
  const boxOf = id => document.getElementById(boxes[id + 'Box'] ? id + 'Box' : id);
  const ordered = [];
  for (const id of DESIGN.tabOrder) {
    const label = form.querySelector(`label[for=${id}]`);
    if (label) ordered.push(label);
    ordered.push(boxOf(id));
  }
  for (const el of [...form.children]) if (!ordered.includes(el)) ordered.push(el);
  form.append(...ordered);
  COLUMN.forEach((id, k) => {
    document.getElementById(id).style.setProperty('--order', 10 * k);
    form.querySelector(`label[for=${id}]`)?.style.setProperty('--order', 10 * k);
  });
  for (const [id, at] of Object.entries(boxes)) place(document.getElementById(id), at);
  for (const id of ['Chart1', 'Chart2', 'image1']) document.getElementById(id).tabIndex = 0;
}

// A canvas keeps its drawing's size in its own units (`width` x `height`) and gets a backing
// store of the screen pixels it covers; `redraw` is called with its width on the screen when
// that changes.
const fitted = new Map();
function fitCanvas(canvas) {
  const f = fitted.get(canvas);
  // its width on the screen, a zoom of the form included
  const box = canvas.offsetWidth;
  const zoom = box > 0 ? canvas.getBoundingClientRect().width / box : 1;
  const shown = canvas.clientWidth > 0 ? canvas.clientWidth * zoom : f.width;
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(shown * ratio));
  const h = Math.max(1, Math.round((shown * ratio * f.height) / f.width));
  if (canvas.width === w && canvas.height === h) return;
  canvas.width = w;
  canvas.height = h;
  f.redraw(shown);
}
const canvasObserver = new ResizeObserver(entries => {
  for (const e of entries) fitCanvas(e.target);
});
function watchCanvas(canvas, width, height, redraw) {
  canvas.style.setProperty('--cw', width + 'px');
  canvas.style.aspectRatio = `${width} / ${height}`;
  fitted.set(canvas, { width, height, redraw });
  canvasObserver.observe(canvas);
  fitCanvas(canvas);
}
// A screen at least 1.4 times the design's form (a projector) shows the form, the lab bar and
// the panels at the largest size that fits, their texts with them; a smaller one at the
// design's size.
const DESIGN_LAYOUT = matchMedia(
  '(min-width: 898px) and (not ((orientation: landscape) and (max-height: 500px)))');
function fitToScreen() {
  const root = document.documentElement;
  const barHeight = document.getElementById('labMenu').offsetHeight; // before the zoom
  const [w, h] = DESIGN.canvas;
  // the form and its margins, then the lab bar under it, wholly on the screen
  const fit = Math.min((innerWidth - 16) / (w + 16), innerHeight / (h + 24 + barHeight));
  const chosen = DESIGN_LAYOUT.matches && fit >= 1.4 ? Math.floor(fit * 100) / 100 : 1;
  if (String(chosen) !== root.style.getPropertyValue('--fit')) {
    root.style.setProperty('--fit', chosen);
  }
}
addEventListener('resize', () => { if (DESIGN) fitToScreen(); });
// A zoom or a move to another screen changes the pixel ratio.
addEventListener('resize', () => {
  for (const canvas of fitted.keys()) fitCanvas(canvas);
});

// A field's text wider than its box is set smaller, down to 60 % of the field's own size,
// rather than cut; the box keeps its size (an output's tooltip holds its whole text).
function fitText(input) {
  if (!input.style.fontSize && input.scrollWidth <= input.clientWidth) return;
  input.style.fontSize = '';
  const full = parseFloat(getComputedStyle(input).fontSize);
  for (let size = full - 0.5; size >= full * 0.6 && input.scrollWidth > input.clientWidth;
    size -= 0.5) {
    input.style.fontSize = size + 'px';
  }
}
// Several fields after their texts changed: which need fitting is read in one pass (one
// layout for all), and only those are fitted.
function fitTexts(inputs) {
  const unfit = [...inputs].filter(i => i.style.fontSize || i.scrollWidth > i.clientWidth);
  for (const input of unfit) fitText(input);
}
// Fitted again when typed into, when its box changes (a turn, another layout) and on a zoom.
const textObserver = new ResizeObserver(entries => {
  for (const e of entries) fitText(e.target);
});
function watchText(input) {
  textObserver.observe(input);
  input.addEventListener('input', () => fitText(input));
}
addEventListener('resize', () => fitTexts(document.querySelectorAll('#form > input')));
