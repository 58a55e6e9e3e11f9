// Point and line charts: a title, axis titles, the window's ticks and labels (the lab's own
// rule, from the module), a legend, and each series' points kept in ascending x as the
// window keeps them. A chart draws on its canvas, or on a larger canvas or into SVG for a
// saved picture, through the same painter calls.
'use strict';

const FONT = '"Liberation Sans", Arial, sans-serif';
const measurer = document.createElement('canvas').getContext('2d');
function textWidth(text, font) { measurer.font = font; return measurer.measureText(text).width; }
// The stroke of an outlined mark of `size` pixels.
const OUTLINE = size => Math.max(1.5, size / 5);

// Draws on a 2D canvas context, `scale` canvas pixels to a chart pixel.
class CanvasPainter {
  constructor(context, scale = 1) {
    this.c = context;
    this.c.setTransform(scale, 0, 0, scale, 0, 0);
  }
  rect(x, y, w, h, fill) { this.c.fillStyle = fill; this.c.fillRect(x, y, w, h); }
  line(points, colour, width, dash = []) {
    const c = this.c;
    c.strokeStyle = colour; c.lineWidth = width; c.setLineDash(dash); c.beginPath();
    for (let k = 0; k < points.length; k += 2) {
      (k ? c.lineTo : c.moveTo).call(c, points[k], points[k + 1]);
    }
    c.stroke(); c.setLineDash([]);
  }
  // Many marks of one series in one path and one fill: a long movie's thousands of points
  // cost one fill a frame, not thousands.
  // 'ring' and 'cross' are stroked outlines: marks that say "not like the filled ones".
  marks(centres, shape, size, fill) {
    const c = this.c, r = size / 2;
    c.fillStyle = fill; c.beginPath();
    for (let k = 0; k < centres.length; k += 2) {
      const x = centres[k], y = centres[k + 1];
      if (shape === 'circle' || shape === 'ring') {
        c.moveTo(x + r, y); c.arc(x, y, r, 0, 2 * Math.PI);
      } else if (shape === 'cross') {
        c.moveTo(x - r, y - r); c.lineTo(x + r, y + r);
        c.moveTo(x + r, y - r); c.lineTo(x - r, y + r);
      } else c.rect(x - r, y - r, size, size);
    }
    if (shape === 'ring' || shape === 'cross') {
      c.strokeStyle = fill; c.lineWidth = OUTLINE(size); c.setLineDash([]); c.stroke();
    } else c.fill();
  }
  text(text, x, y,
    { align = 'left', font = `12px ${FONT}`, colour = '#333', vertical = false } = {}) {
    const c = this.c;
    c.save(); c.font = font; c.fillStyle = colour; c.textAlign = align;
    c.translate(x, y); if (vertical) c.rotate(-Math.PI / 2); c.fillText(text, 0, 0); c.restore();
  }
  clip(x, y, w, h) { this.c.save(); this.c.beginPath(); this.c.rect(x, y, w, h); this.c.clip(); }
  unclip() { this.c.restore(); }
}

// Writes the same calls as SVG elements.
class SvgPainter {
  constructor(width, height) {
    this.width = width; this.height = height; this.parts = []; this.clips = 0;
  }
  static esc(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;');
  }
  static n(v) { return Number(v.toFixed(2)); }
  rect(x, y, w, h, fill) {
    const n = SvgPainter.n;
    this.parts.push(
      `<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" fill="${fill}"/>`);
  }
  line(points, colour, width, dash = []) {
    if (points.length < 4) return;
    const p = [], n = SvgPainter.n;
    for (let k = 0; k < points.length; k += 2) p.push(`${n(points[k])},${n(points[k + 1])}`);
    const d = dash.length ? ` stroke-dasharray="${dash.join(' ')}"` : '';
    this.parts.push(`<polyline points="${p.join(' ')}" fill="none" stroke="${colour}"` +
      ` stroke-width="${width}"${d}/>`);
  }
  disc(x, y, r, fill) {
    const n = SvgPainter.n;
    this.parts.push(`<circle cx="${n(x)}" cy="${n(y)}" r="${r}" fill="${fill}"/>`);
  }
  marks(centres, shape, size, fill) {
    const n = SvgPainter.n, r = size / 2;
    for (let k = 0; k < centres.length; k += 2) {
      const x = centres[k], y = centres[k + 1];
      if (shape === 'circle') this.disc(x, y, r, fill);
      else if (shape === 'ring') {
        this.parts.push(`<circle cx="${n(x)}" cy="${n(y)}" r="${r}" fill="none"` +
          ` stroke="${fill}" stroke-width="${OUTLINE(size)}"/>`);
      } else if (shape === 'cross') {
        this.parts.push(`<path d="M${n(x - r)} ${n(y - r)}L${n(x + r)} ${n(y + r)}` +
          `M${n(x + r)} ${n(y - r)}L${n(x - r)} ${n(y + r)}" stroke="${fill}"` +
          ` stroke-width="${OUTLINE(size)}"/>`);
      } else this.rect(x - r, y - r, size, size, fill);
    }
  }
  text(text, x, y,
    { align = 'left', font = `12px ${FONT}`, colour = '#333', vertical = false } = {}) {
    const anchor = { left: 'start', center: 'middle', right: 'end' }[align];
    const [, weight, size] = /^(bold )?(\d+)px/.exec(font);
    const rotate = vertical ? ` transform="rotate(-90 ${SvgPainter.n(x)} ${SvgPainter.n(y)})"` : '';
    const bold = weight ? ' font-weight="bold"' : '';
    this.parts.push(`<text x="${SvgPainter.n(x)}" y="${SvgPainter.n(y)}"` +
      ` font-family="Liberation Sans, Arial, sans-serif" font-size="${size}"${bold}` +
      ` fill="${colour}" text-anchor="${anchor}"${rotate}>${SvgPainter.esc(text)}</text>`);
  }
  clip(x, y, w, h) {
    const id = `plot${++this.clips}`, n = SvgPainter.n;
    this.parts.push(`<clipPath id="${id}">` +
      `<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}"/>` +
      `</clipPath><g clip-path="url(#${id})">`);
  }
  unclip() { this.parts.push('</g>'); }
  document() {
    return `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${this.width}" height="${this.height}" viewBox="0 0 ${this.width} ${this.height}">\n${this.parts.join('\n')}\n</svg>\n`;
  }
}

class PointChart {
  // options: legend (always show it), startAtZero (a distribution's axes).
  constructor(canvas, title, xTitle, yTitle, separator, options = {}) {
    Object.assign(this, { canvas, title, xTitle, yTitle, separator });
    // The drawing's size in chart pixels; the canvas may hold more pixels (a fine screen).
    this.width = canvas.width;
    this.height = canvas.height;
    this.legend = Boolean(options.legend);
    this.startAtZero = Boolean(options.startAtZero);
    this.series = [];
    this.line = null; // {slope, label}: a line through the origin (the ideal gas)
    this.lines = []; // [{slope, colour}]: more lines through the origin, named by the page
    this.dataTable = null; // the data file when the chart's points are not its data
    this.dirty = true;
  }
  // shape: 'circle', 'square' (points of `size` pixels) or 'line' (of width `size`).
  addSeries(id, name, colour, shape, size, options = {}) {
    const s = {
      id, name, colour, shape, size, visible: true, points: [], dropped: 0,
      dash: options.dash || [], inLegend: options.inLegend,
    };
    this.series.push(s);
    return s;
  }
  find(id) { return this.series.find(s => s.id === id); }
  // A point in ascending x, after every point whose x is not greater (the window's
  // InsertionPoint: a search here, where a call into the module per point would cost more).
  add(id, x, y) {
    const pts = this.find(id).points;
    let lo = 0, hi = pts.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (pts[mid][0] <= x) lo = mid + 1; else hi = mid;
    }
    pts.splice(lo, 0, [x, y]);
    this.dirty = true;
  }
  // A line series' points as they come ([x0, y0, x1, y1, ...]).
  setLine(id, flat, name) {
    const s = this.find(id);
    s.points = [];
    for (let k = 0; k + 1 < flat.length; k += 2) s.points.push([flat[k], flat[k + 1]]);
    if (name !== undefined) s.name = name;
    this.dirty = true;
  }
  clear(id) {
    const s = this.find(id);
    s.points = []; s.dropped = 0; this.dirty = true;
  }
  // How many points of the series' history the lab dropped to keep it small (its data
  // file says so).
  setDropped(id, count) { this.find(id).dropped = count; }
  setVisible(id, on) { this.find(id).visible = on; this.dirty = true; }
  setReferenceLine(line) {
    if (line?.slope === this.line?.slope && line?.label === this.line?.label) return;
    this.line = line; this.dirty = true;
  }
  // The series the data file holds, in the chart's order: the visible ones.
  dataSeries() {
    return this.series.filter(s => s.visible).map(s => ({
      name: s.name, xs: s.points.map(p => p[0]), ys: s.points.map(p => p[1]), dropped: s.dropped,
    }));
  }
  // The window's ticks for [low, high] along `length` pixels, by the window's rules (the
  // module's): as many as fit, at most 6 steps.
  axisTicks(low, high, length, horizontal, textScale = 1) {
    const font = `${12 * textScale}px ${FONT}`, lineHeight = 15 * textScale;
    return PointChart.tools.ticks(low, high, 6, this.separator, length, horizontal, lineHeight,
      this.startAtZero, label => textWidth(label, font));
  }
  // A chart with a legend names every visible series; another gets one, naming its series
  // with points, once a reference line or a series meant for the legend is shown.
  legendEntries() {
    const named = this.series.filter(s => s.visible && (this.legend || s.points.length));
    const entries = this.legend || this.line || named.some(s => s.inLegend) ? named : [];
    if (this.line) entries.push({ name: this.line.label, colour: '#2040c0', shape: 'line' });
    return entries;
  }
  draw() {
    if (!this.dirty || !PointChart.tools) return;
    this.dirty = false;
    const scale = this.canvas.width / this.width;
    // where the plot lies on the canvas, in chart pixels (nothing may cover it)
    this.plot = this.paint(new CanvasPainter(this.canvas.getContext('2d'), scale),
      this.textScale || 1);
    this.drawings = (this.drawings || 0) + 1;
  }
  // The picture at `scale` times the chart's size, as a PNG blob.
  png(scale = 3) {
    const canvas = document.createElement('canvas');
    canvas.width = this.width * scale; canvas.height = this.height * scale;
    this.paint(new CanvasPainter(canvas.getContext('2d'), scale));
    return new Promise(resolve => canvas.toBlob(resolve, 'image/png'));
  }
  svg() {
    const painter = new SvgPainter(this.width, this.height);
    this.paint(painter);
    return painter.document();
  }
  // `textScale` enlarges the texts and the margins that hold them (a chart shown smaller than
  // its size keeps its texts at their size on the screen); a saved picture is at 1.
  paint(p, textScale = 1) {
    const W = this.width, H = this.height, u = v => v * textScale;
    const font = (px, bold = '') => `${bold}${u(px)}px ${FONT}`;
    const finite = Number.isFinite;
    let xLow = Infinity, xHigh = -Infinity, yLow = Infinity, yHigh = -Infinity;
    for (const s of this.series) if (s.visible) for (const [x, y] of s.points) {
      if (finite(x)) { xLow = Math.min(xLow, x); xHigh = Math.max(xHigh, x); }
      if (finite(y)) { yLow = Math.min(yLow, y); yHigh = Math.max(yHigh, y); }
    }
    const entries = this.legendEntries();
    // The last bottom label is centred on the plot's right edge: room for its right half.
    const top = u(entries.length ? 48 : 30), left = u(62), right = W - u(24), bottom = H - u(44);
    const tx = this.axisTicks(xLow, xHigh, right - left, true, textScale);
    const ty = this.axisTicks(yLow, yHigh, bottom - top, false, textScale);
    const px = x => left + (x - tx.low) / (tx.high - tx.low) * (right - left);
    const py = y => bottom - (y - ty.low) / (ty.high - ty.low) * (bottom - top);
    p.rect(0, 0, W, H, '#fff');
    p.text(this.title, W / 2, u(16), { align: 'center', font: font(13) });
    tx.values.forEach((v, k) => {
      const x = px(v);
      p.line([x, top, x, bottom], '#ddd', 1);
      p.text(tx.labels[k], x, bottom + u(14), { align: 'center', font: font(12) });
    });
    ty.values.forEach((v, k) => {
      const y = py(v);
      p.line([left, y, right, y], '#ddd', 1);
      p.text(ty.labels[k], left - u(4), y + u(4), { align: 'right', font: font(12) });
    });
    p.line([left, top, left, bottom, right, bottom], '#888', 1);
    p.text(this.xTitle, (left + right) / 2, H - u(8), { align: 'center', font: font(12, 'bold ') });
    p.text(this.yTitle, u(14), (top + bottom) / 2,
      { align: 'center', font: font(12, 'bold '), vertical: true });
    p.clip(left, top, right - left, bottom - top);
    for (const { slope, colour } of this.line ? [this.line, ...this.lines] : this.lines) {
      p.line([px(tx.low), py(slope * tx.low), px(tx.high), py(slope * tx.high)],
        colour || '#2040c0', 1.5, [6, 4]);
    }
    for (const s of this.series) {
      if (!s.visible) continue;
      const shown = s.points.filter(([x, y]) => finite(x) && finite(y));
      if (s.shape === 'line') {
        p.line(shown.flatMap(([x, y]) => [px(x), py(y)]), s.colour, s.size, s.dash);
        continue;
      }
      p.marks(shown.flatMap(([x, y]) => [px(x), py(y)]), s.shape, s.size, s.colour);
    }
    p.unclip();
    let x = left;
    for (const e of entries) {
      const name = e.legendName || e.name;
      if (e.shape === 'line') p.rect(x, u(35), u(12), u(2), e.colour);
      else p.rect(x, u(31), u(8), u(8), e.colour);
      p.text(name, x + u(14), u(39), { font: font(12) });
      x += u(24) + textWidth(name, font(12));
    }
    // where the plot lies, in chart pixels, and the values at its edges
    return { left, top, right, bottom, xLow: tx.low, xHigh: tx.high, yLow: ty.low, yHigh: ty.high };
  }
}
PointChart.tools = null; // the module's helpers, once loaded
