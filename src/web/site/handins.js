// A hand-in's lab record read back into rows: each row's kind, inputs, temperature and fluid
// pressure with its standard error and density, and the verdict of its replay. The record is
// what a student's page sent: read as data, never trusted to be well formed.
'use strict';

// The lab record's input captions, in its column order.
const RECORD_INPUTS = ['Density', '# of Particles', 'Radius of Particles', 'Time Interval',
  'Max. Velocity', '# of Time Intervals', 'TimeToEquilibrium'];
// The rows whose temperature and pressure the class chart shows: the sweep's points and the
// runs (a run measures the state the student's inputs give, as a point does).
const PLOTTED_KINDS = ['P-T point', 'Run'];

// CSV text's rows of cells (quoted cells may hold commas, quotes and line ends).
function csvCells(text) {
  const rows = [];
  let row = [], cell = '', quoted = false;
  for (let k = 0; k < text.length; k++) {
    const ch = text[k];
    if (quoted) {
      if (ch === '"' && text[k + 1] === '"') { cell += '"'; k++; }
      else if (ch === '"') quoted = false;
      else cell += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') { row.push(cell); cell = ''; }
    else if (ch === '\n' || ch === '\r') {
      if (ch === '\r' && text[k + 1] === '\n') k++;
      row.push(cell); rows.push(row); row = []; cell = '';
    } else cell += ch;
  }
  if (cell !== '' || row.length) { row.push(cell); rows.push(row); }
  return rows;
}

const cellNumber = text => (text === undefined || text.trim() === '' ? NaN : Number(text));

// Row k's verdict: its own from the replay, the whole record's when the replay named no row
// (an unreadable record), null while the replay still runs.
function rowVerdict(verdict, k) {
  if (!verdict || typeof verdict !== 'object') return { word: null, reason: '' };
  const row = Array.isArray(verdict.rows) ? verdict.rows[k] : undefined;
  if (row && typeof row.verdict === 'string') {
    return { word: row.verdict, reason: String(row.reason ?? '') };
  }
  const whole = typeof verdict.verdict === 'string' ? verdict.verdict
    : (verdict.reproduced === true ? 'reproduced' : 'does not reproduce');
  return { word: whole, reason: String(verdict.reason ?? '') };
}

// The three ways a point is drawn: reproduced, not (any other verdict), or still checking.
function verdictMark(word) {
  if (word === null) return 'pending';
  return word === 'reproduced' ? 'reproduced' : 'failed';
}

// The rows of hand-in `h` ({id, student, record, verdict}) after the record's header.
function handinRows(h) {
  const lines = csvCells(typeof h.record === 'string' ? h.record : '')
    .filter(cells => cells.some(c => c.trim() !== ''));
  const header = lines.shift() || [];
  const column = name => header.indexOf(name);
  const at = {
    sequence: column('sequence'), kind: column('what'), T: column('Temperature'),
    P: column('pressure'), se: column('pressure_se'), n: column('actual_density'),
  };
  const inputs = RECORD_INPUTS.map(column);
  return lines.map((cells, k) => {
    const { word, reason } = rowVerdict(h.verdict, k);
    return {
      handin: h.id, student: h.student, sequence: cells[at.sequence] ?? String(k + 1),
      kind: cells[at.kind] ?? '', inputs: inputs.map(c => cells[c] ?? ''),
      T: cellNumber(cells[at.T]), P: cellNumber(cells[at.P]), se: cellNumber(cells[at.se]),
      density: cellNumber(cells[at.n]), verdict: word, reason, mark: verdictMark(word),
    };
  });
}

// A student's name as a file name: letters, digits, '.', '-' and '_' only, no leading dot.
function fileStem(text) {
  const plain = String(text).normalize('NFKD').replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9._-]+/g, '_').replace(/^[._-]+|[._-]+$/g, '').slice(0, 60);
  return plain || 'student';
}

// The file name of hand-in `h`'s record.
const recordFileName = h => `${fileStem(h.student)}-${h.id}.csv`;
