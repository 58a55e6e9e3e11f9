// Point charts on a canvas: a title, axis titles, round ticks (1, 2 or 5 times a power of
// ten), a legend, and each series' points kept in ascending x as the window keeps them.
class PointChart {
  constructor(canvas, title, xTitle, yTitle, legend, separator) {
    Object.assign(this, { canvas, title, xTitle, yTitle, legend, separator });
    this.series = [];
    this.line = null; // {slope, label}: a line through the origin
    this.dirty = true;
  }
  addSeries(id, name, colour, shape, size, visible = true) {
    const s = { id, name, colour, shape, size, visible, points: [] };
    this.series.push(s);
    return s;
  }
  find(id) { return this.series.find(s => s.id === id); }
  add(id, x, y) {
    const pts = this.find(id).points;
    let lo = 0, hi = pts.length; // after every point whose x is not greater
    while (lo < hi) { const mid = (lo + hi) >> 1; if (pts[mid][0] <= x) lo = mid + 1; else hi = mid; }
    pts.splice(lo, 0, [x, y]);
    this.dirty = true;
  }
  clear(id) { this.find(id).points = []; this.dirty = true; }
  setVisible(id, on) { this.find(id).visible = on; this.dirty = true; }
  csv() {
    let text = 'series,x,y\n';
    for (const s of this.series) if (s.visible) for (const [x, y] of s.points) text += `${s.name},${x},${y}\n`;
    return text;
  }
  static step(raw) {
    const p = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const m of [1, 2, 5, 10]) if (m * p >= raw * (1 - 1e-12)) return m * p;
    return 10 * p;
  }
  static ticks(lo, hi, count) {
    if (!(hi > lo)) { hi = lo + 1; }
    const margin = (hi - lo) * 0.03;
    let a = lo - margin, b = hi + margin;
    if (lo >= 0 && a < 0) a = 0;
    if (hi <= 0 && b > 0) b = 0;
    const step = PointChart.step((b - a) / count);
    const low = Math.floor(a / step) * step, high = Math.ceil(b / step) * step;
    const values = [];
    for (let v = low; v <= high + step / 2; v += step) values.push(Math.abs(v) < step * 1e-9 ? 0 : v);
    return { low, high, values };
  }
  label(v) {
    const text = Math.abs(v) >= 1e5 || (v !== 0 && Math.abs(v) < 1e-4) ? v.toExponential(0).toUpperCase().replace('E+', 'E')
      : String(Number(v.toPrecision(4)));
    return text.replace('.', this.separator);
  }
  draw() {
    if (!this.dirty) return;
    this.dirty = false;
    const c = this.canvas.getContext('2d');
    const W = this.canvas.width, H = this.canvas.height;
    c.fillStyle = '#fff'; c.fillRect(0, 0, W, H);
    let xs = [], ys = [];
    for (const s of this.series) if (s.visible) for (const [x, y] of s.points) { xs.push(x); ys.push(y); }
    const finite = v => Number.isFinite(v);
    xs = xs.filter(finite); ys = ys.filter(finite);
    const tx = xs.length ? PointChart.ticks(Math.min(...xs), Math.max(...xs), 6) : PointChart.ticks(0, 1, 5);
    const ty = ys.length ? PointChart.ticks(Math.min(...ys), Math.max(...ys), 6) : PointChart.ticks(0, 1, 5);
    const top = this.legend || this.line ? 48 : 30, left = 58, right = W - 12, bottom = H - 44;
    const px = x => left + (x - tx.low) / (tx.high - tx.low) * (right - left);
    const py = y => bottom - (y - ty.low) / (ty.high - ty.low) * (bottom - top);
    c.font = '13px "Liberation Sans", Arial'; c.fillStyle = '#333'; c.textAlign = 'center';
    c.fillText(this.title, W / 2, 16);
    c.strokeStyle = '#ddd'; c.lineWidth = 1; c.font = '12px "Liberation Sans", Arial';
    for (const v of tx.values) { const x = px(v); c.beginPath(); c.moveTo(x, top); c.lineTo(x, bottom); c.stroke(); c.fillText(this.label(v), x, bottom + 14); }
    c.textAlign = 'right';
    for (const v of ty.values) { const y = py(v); c.beginPath(); c.moveTo(left, y); c.lineTo(right, y); c.stroke(); c.fillText(this.label(v), left - 4, y + 4); }
    c.textAlign = 'center'; c.font = 'bold 12px "Liberation Sans", Arial';
    c.fillText(this.xTitle, (left + right) / 2, H - 8);
    c.save(); c.translate(14, (top + bottom) / 2); c.rotate(-Math.PI / 2); c.fillText(this.yTitle, 0, 0); c.restore();
    c.save(); c.beginPath(); c.rect(left, top, right - left, bottom - top); c.clip();
    if (this.line) {
      c.strokeStyle = '#2040c0'; c.setLineDash([6, 4]); c.beginPath();
      c.moveTo(px(tx.low), py(this.line.slope * tx.low)); c.lineTo(px(tx.high), py(this.line.slope * tx.high)); c.stroke(); c.setLineDash([]);
    }
    for (const s of this.series) {
      if (!s.visible) continue;
      c.fillStyle = s.colour;
      for (const [x, y] of s.points) {
        if (!finite(x) || !finite(y)) continue;
        const X = px(x), Y = py(y);
        if (s.shape === 'circle') { c.beginPath(); c.arc(X, Y, s.size / 2, 0, 2 * Math.PI); c.fill(); }
        else c.fillRect(X - s.size / 2, Y - s.size / 2, s.size, s.size);
      }
    }
    c.restore();
    const entries = this.series.filter(s => s.visible && (this.legend || s.points.length) && (this.legend || this.line || s.inLegend));
    if (this.line) entries.push({ name: this.line.label, colour: '#2040c0', shape: 'line', size: 8 });
    if (entries.length && (this.legend || this.line)) {
      c.font = '12px "Liberation Sans", Arial'; c.textAlign = 'left';
      let x = left;
      for (const e of entries) {
        c.fillStyle = e.colour;
        if (e.shape === 'line') c.fillRect(x, 36, 10, 2); else c.fillRect(x, 31, 8, 8);
        c.fillStyle = '#333'; c.fillText(e.legendName || e.name, x + 12, 39);
        x += 20 + c.measureText(e.legendName || e.name).width;
      }
    }
  }
}
