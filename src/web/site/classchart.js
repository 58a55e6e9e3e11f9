// The class's P-T chart: every student's P-T points and runs of the chosen activity (fluid
// pressure over temperature), drawn by its verdict, the ideal gas P = nT at each density the
// rows hold, one student's points ringed; a pointer on a point names its student as text.
/* global PointChart, CanvasPainter, PLOTTED_KINDS */
'use strict';

// How each verdict is drawn, in the legend's order.
const CHART_MARKS = [
  { mark: 'reproduced', shape: 'circle', colour: '#1b6e20', name: 'reproduced' },
  { mark: 'failed', shape: 'cross', colour: '#b00020',
    name: 'does not reproduce, not allowed or not replayable' },
  { mark: 'pending', shape: 'ring', colour: '#555', name: 'checking…' },
];
const CHOSEN_COLOUR = '#e07000';
const IDEAL_COLOURS = ['#2040c0', '#7b2fa8', '#00838f', '#8d6e00', '#c2185b'];
const number4 = v => String(Number(v.toPrecision(4)));

class ClassChart {
  constructor(canvas, readout, legend, empty) {
    Object.assign(this, { canvas, readout, legend, empty });
    this.hint = readout.textContent;
    this.chart = new PointChart(canvas, 'The class: P over T', 'T', 'P', '.',
      { startAtZero: true });
    this.points = []; // [{row, x, y}]: what is drawn, x and y in chart pixels once drawn
    this.rows = [];
    this.student = null;
    canvas.addEventListener('pointermove', e => this.point(e, false));
    canvas.addEventListener('pointerdown', e => this.point(e, true));
    canvas.addEventListener('pointerleave', e => { if (e.pointerType === 'mouse') this.say(''); });
    this.onChoose = () => {};
  }
  // rows: every hand-in's rows; student: the one whose points are ringed (or null).
  show(rows, student) {
    this.rows = rows.filter(r => PLOTTED_KINDS.includes(r.kind) &&
      Number.isFinite(r.T) && Number.isFinite(r.P));
    this.student = student;
    const c = this.chart;
    c.series = [];
    const densities = [...new Set(this.rows.map(r => r.density).filter(Number.isFinite))]
      .sort((a, b) => a - b);
    c.lines = densities.map((n, k) => ({ slope: n, colour: IDEAL_COLOURS[k % 5] }));
    const size = this.markSize();
    for (const m of CHART_MARKS) {
      c.addSeries(m.mark, m.name, m.colour, m.shape, size);
      for (const r of this.rows) if (r.mark === m.mark) c.add(m.mark, r.T, r.P);
    }
    c.addSeries('chosen', student ?? '', CHOSEN_COLOUR, 'ring', size + 8);
    for (const r of this.rows) if (r.student === student) c.add('chosen', r.T, r.P);
    this.showLegend(densities);
    this.empty.hidden = this.rows.length > 0;
    this.canvas.setAttribute('aria-label', `The class's P-T chart: ${this.rows.length} points` +
      ` of ${new Set(this.rows.map(r => r.student)).size} students`);
    this.redraw();
  }
  markSize() {
    return Math.round(9 * this.textScale() * (matchMedia('(pointer: coarse)').matches ? 1.2 : 1));
  }
  // A projector's texts are larger.
  textScale() { return innerWidth >= 1600 ? 1.5 : 1; }
  // The canvas as wide as its box, its texts at their size on the screen.
  redraw() {
    const c = this.chart, width = Math.max(200, Math.floor(this.canvas.clientWidth));
    const height = Math.round(Math.min(Math.max(width * 0.55, 260), 560, innerHeight * 0.7));
    const dpr = devicePixelRatio || 1;
    c.width = width; c.height = height;
    this.canvas.width = Math.round(width * dpr);
    this.canvas.height = Math.round(height * dpr);
    this.canvas.style.height = height + 'px';
    c.textScale = this.textScale();
    c.dirty = true;
    c.draw();
    this.place();
  }
  // Where each point is drawn, kept for the pointer and shown as data for the tests.
  place() {
    const p = this.chart.plot;
    if (!p) return;
    const x = v => p.left + (v - p.xLow) / (p.xHigh - p.xLow) * (p.right - p.left);
    const y = v => p.bottom - (v - p.yLow) / (p.yHigh - p.yLow) * (p.bottom - p.top);
    this.points = this.rows.map(row => ({ row, x: x(row.T), y: y(row.P) }));
    this.canvas.dataset.points = JSON.stringify(this.points.map(({ row, x, y }) => ({
      student: row.student, T: row.T, P: row.P, mark: row.mark,
      chosen: row.student === this.student, x: Math.round(x * 10) / 10, y: Math.round(y * 10) / 10,
    })));
    this.canvas.dataset.plot = JSON.stringify(p);
    this.canvas.dataset.markSize = String(this.markSize());
  }
  // The point under the pointer named; a tap or a click also chooses its student.
  point(event, choose) {
    const ex = event.offsetX, ey = event.offsetY;
    const reach = event.pointerType === 'mouse' ? 12 : 24;
    let best = null, bestDistance = reach * reach;
    for (const p of this.points) {
      const d = (p.x - ex) ** 2 + (p.y - ey) ** 2;
      if (d <= bestDistance) { best = p; bestDistance = d; }
    }
    if (!best) {
      if (event.pointerType === 'mouse' || choose) this.say('');
      return;
    }
    const r = best.row;
    this.say(`${r.student}: T = ${number4(r.T)}, P = ${number4(r.P)}` +
      ` (${r.kind} ${r.sequence}, ${r.verdict ?? 'checking…'})`);
    if (choose) this.onChoose(r.student);
  }
  // The readout names a point, or says how to have one named.
  say(text) { this.readout.textContent = text || this.hint; }
  // The legend as text beside swatches drawn by the chart's own painter.
  showLegend(densities) {
    const entries = CHART_MARKS.map(m => ({ ...m, size: this.markSize() }));
    if (this.student !== null && this.rows.some(r => r.student === this.student)) {
      entries.push({ shape: 'ring', colour: CHOSEN_COLOUR, size: 14, name: this.student });
    }
    densities.forEach((n, k) => entries.push({
      shape: 'line', colour: IDEAL_COLOURS[k % 5], name: 'ideal gas P = nT, n = ' + number4(n),
    }));
    this.legend.replaceChildren(...entries.map(e => {
      const item = document.createElement('li');
      const swatch = document.createElement('canvas');
      const dpr = devicePixelRatio || 1;
      swatch.width = 24 * dpr; swatch.height = 20 * dpr;
      swatch.setAttribute('aria-hidden', 'true');
      const painter = new CanvasPainter(swatch.getContext('2d'), dpr);
      if (e.shape === 'line') painter.line([1, 10, 23, 10], e.colour, 2, [6, 4]);
      else painter.marks([12, 10], e.shape, Math.min(e.size, 16), e.colour);
      const name = document.createElement('span');
      name.textContent = e.name;
      item.append(swatch, name);
      return item;
    }));
  }
}
