// Where the controls stand: the design's places on a screen as wide as the design, one
// column a narrow screen scrolls down, the design's keyboard order as the order of the
// elements, and canvases drawn at the pixels they cover on the screen.
'use strict';

// Design places: field [x, y, width, label x, label y], button and box [x, y, width, height].
const FIELDS = {
  Edit1: [640, 59, 100, 640, 39],
  Edit2: [640, 108, 100, 640, 89],
  Edit14: [640, 158, 100, 640, 138],
  Edit13: [640, 207, 100, 640, 187],
  Edit4: [640, 256, 100, 640, 236],
  Edit11: [640, 305, 100, 640, 286],
  Edit3: [768, 482, 110, 768, 463],
  Edit12: [768, 59, 110, 768, 39],
  Edit5: [768, 108, 110, 768, 89],
  Edit6: [768, 158, 110, 768, 138],
  Edit7: [768, 207, 110, 768, 187],
  Edit8: [768, 256, 110, 768, 236],
  Edit9: [768, 305, 110, 768, 286],
  Edit10: [768, 354, 110, 768, 335],
  Edit15: [768, 404, 50, 760, 384],
  Edit16: [827, 404, 51, 822, 384],
};
const BUTTONS = {
  Button10: [30, 345, 80, 30],
  Button1: [118, 345, 129, 30],
  Button2: [256, 345, 82, 30],
  Button4: [345, 345, 82, 30],
  Button7: [433, 345, 93, 30],
  Button8: [532, 345, 92, 30],
  Button3: [650, 345, 92, 30],
  Button5: [778, 542, 92, 30],
  Button9: [768, 581, 110, 31],
  Button6: [778, 620, 92, 31],
};
const BOXES = {
  viewBox: [30, 20, 592, 316],
  Chart2Box: [30, 404, 326, 248],
  Chart1Box: [364, 404, 376, 247],
};
// Keyboard order of the design (a chart stands for the box that holds it).
// prettier-ignore
const TAB_ORDER = [
  'Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Button1',
  'Button2', 'Edit11', 'Button3', 'Button4', 'Button5', 'Edit12', 'Chart1', 'Button6',
  'Chart2', 'Button7', 'Button8', 'Button9', 'Edit3', 'Edit13', 'Edit14', 'Button10', 'Memo1',
  'Edit15', 'Edit16'
];
// The one column, top to bottom: instruction, view, inputs, buttons, outputs, the P-T
// controls, the charts.
// prettier-ignore
const COLUMN = [
  'Memo1', 'viewBox', 'Edit1', 'Edit2', 'Edit14', 'Edit13', 'Edit4', 'Edit11', 'Button10',
  'Button1', 'Button2', 'Button4', 'Button7', 'Button8', 'Button3', 'progress', 'Edit12',
  'Edit5', 'Edit6', 'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit15', 'Edit16', 'Edit3',
  'Button5', 'Button9', 'Button6', 'Chart2Box', 'Chart1Box'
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
function placeField(input, label) {
  const [x, y, w, lx, ly] = FIELDS[input.id];
  place(input, [x, y, w]);
  place(label, [lx, ly, (x - lx) * 2 + w]);
}
function placeButton(b) {
  place(b, BUTTONS[b.id]);
}

// The form's elements in the design's keyboard order (each label just before its field,
// everything else after), each with its place in the column.
function arrangeForm(form) {
  const boxOf = id => document.getElementById(BOXES[id + 'Box'] ? id + 'Box' : id);
  const ordered = [];
  for (const id of TAB_ORDER) {
    const label = form.querySelector(`label[for=${id}]`);
    if (label) ordered.push(label);
    ordered.push(boxOf(id));
  }
  for (const el of [...form.children]) if (!ordered.includes(el)) ordered.push(el);
  form.append(...ordered);
  COLUMN.forEach((id, k) => {
    document.getElementById(id).style.setProperty('--order', k);
    form.querySelector(`label[for=${id}]`)?.style.setProperty('--order', k);
  });
  for (const [id, at] of Object.entries(BOXES)) place(document.getElementById(id), at);
  for (const id of ['Chart1', 'Chart2', 'image1']) document.getElementById(id).tabIndex = 0;
}

// A canvas keeps its drawing's size in its own units (`width` x `height`) and gets a backing
// store of the screen pixels it covers; `redraw` is called when that changes.
const fitted = new Map();
function fitCanvas(canvas) {
  const f = fitted.get(canvas);
  const shown = canvas.clientWidth > 0 ? canvas.clientWidth : f.width;
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(shown * ratio));
  const h = Math.max(1, Math.round((shown * ratio * f.height) / f.width));
  if (canvas.width === w && canvas.height === h) return;
  canvas.width = w;
  canvas.height = h;
  f.redraw();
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
// A zoom or a move to another screen changes the pixel ratio.
addEventListener('resize', () => {
  for (const canvas of fitted.keys()) fitCanvas(canvas);
});
