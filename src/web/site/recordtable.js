// One student's record: every row of their hand-ins as a table (the hand-in, the row's kind,
// its inputs, T, P and P's standard error, the row's verdict and why). Set as text only.
/* global RECORD_INPUTS */
'use strict';

const RECORD_COLUMNS = ['Hand-in', '#', 'Kind', ...RECORD_INPUTS, 'T', 'P', 'P s.e.', 'Verdict',
  'Reason'];

// A measured number in the table: up to 6 significant digits, empty when there is none.
const tableNumber = v => (Number.isFinite(v) ? String(Number(v.toPrecision(6))) : '');

function recordRow(r) {
  const row = document.createElement('tr');
  row.dataset.mark = r.mark;
  const cells = [String(r.handin), r.sequence, r.kind, ...r.inputs, tableNumber(r.T),
    tableNumber(r.P), tableNumber(r.se), r.verdict ?? 'checking…', r.reason];
  row.append(...cells.map((text, k) => {
    const cell = document.createElement(k === 2 ? 'th' : 'td');
    if (k === 2) cell.scope = 'row';
    cell.textContent = text;
    cell.className = k === cells.length - 2 ? 'verdict' : (k === cells.length - 1 ? 'reason' : '');
    if (k === cells.length - 2) cell.dataset.verdict = text;
    return cell;
  }));
  return row;
}

// table: the record's <table>; rows: the student's rows, in hand-in and record order.
function showRecordTable(table, rows) {
  if (!table.tHead.rows.length) {
    const head = document.createElement('tr');
    head.append(...RECORD_COLUMNS.map(name => {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = name;
      return cell;
    }));
    table.tHead.append(head);
  }
  table.tBodies[0].replaceChildren(...rows.map(recordRow));
}
