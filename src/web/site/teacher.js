// The teacher's page: makes activities, lists them, opens and closes them, and watches the
// chosen one's hand-ins arrive. The token comes in the address's fragment (never sent to the
// server), goes on every call as a bearer token and is kept for the tab only, out of the
// address bar that a projector shows. What students typed is only ever set as text.
/* global ClassChart, PointChart, createLab, handinRows, showRecordTable, showShare,
   watchProjector, tarArchive, recordFileName */
'use strict';

// The inputs an activity may preset: the API's name and the window's caption.
const PRESETS = [
  ['particles', '# of Particles'], ['density', 'Density'], ['radius', 'Radius of Particles'],
  ['time_step', 'Time Interval'], ['max_velocity', 'Max. Velocity'],
  ['steps', '# of Time Intervals'], ['equilibrate', 'TimeToEquilibrium'],
  ['temperature', 'Equilibrate at T (Measurements; its steps: TimeToEquilibrium)'],
];
const POLL_MS = 5000;

const $ = id => document.getElementById(id);
let token = '';
let chosen = null; // the code of the activity whose hand-ins are shown
let pollTimer = 0;
let shownHandins = ''; // what the table shows, to redraw it only when it changes
let handinsShown = []; // the chosen activity's hand-ins as the server last listed them
let student = null; // the student whose record is shown and whose points are ringed
let classChart = null;

function takeToken() {
  let fromAddress = '';
  try {
    fromAddress = decodeURIComponent(location.hash.slice(1));
  } catch {
    fromAddress = '';
  }
  if (fromAddress) {
    sessionStorage.setItem('teacherToken', fromAddress);
    history.replaceState(null, '', location.pathname + location.search);
  }
  return sessionStorage.getItem('teacherToken') || '';
}

function refuse() {
  sessionStorage.removeItem('teacherToken');
  clearTimeout(pollTimer);
  $('teacher').remove();
  $('noToken').hidden = false;
}

class ApiError extends Error {
  constructor(status, message) { super(message); this.status = status; }
}

// One teacher's call; a 401 means the token is wrong, and the page shows only that.
async function api(method, path, body) {
  const options = { method, headers: { Authorization: 'Bearer ' + token } };
  if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  const response = await fetch('api/activities' + path, options);
  if (response.status === 401) {
    refuse();
    throw new ApiError(401, 'no teacher token');
  }
  if (!response.ok) {
    const answer = await response.json().catch(() => ({}));
    throw new ApiError(response.status, answer.error || `the server answered ${response.status}`);
  }
  return response;
}

function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

function showError(id, error) {
  $(id).textContent = error ? error.message : '';
  $(id).hidden = !error;
}

// --- The form ---

function buildPresets() {
  for (const [name, caption] of PRESETS) {
    const label = element('label', caption + ' ', 'presetName');
    label.htmlFor = 'preset-' + name;
    label.append(element('code', name));
    const value = element('input');
    Object.assign(value, { id: 'preset-' + name, type: 'number', step: 'any' });
    value.setAttribute('inputmode', 'decimal');
    const lockLabel = element('label', '', 'lock');
    const lock = element('input');
    Object.assign(lock, { id: 'lock-' + name, type: 'checkbox' });
    lock.setAttribute('aria-label', caption + ' locked');
    lockLabel.append(lock);
    $('presets').append(label, value, lockLabel);
  }
}

// The activity the form describes, or a LocalProblem for a field the browser could not read.
class LocalProblem extends Error {}
function activityFromForm() {
  const inputs = {};
  const locked = [];
  for (const [name, caption] of PRESETS) {
    if ($('preset-' + name).validity.badInput) throw new LocalProblem(caption + ' is not a number');
    const text = $('preset-' + name).value.trim();
    if (text !== '') inputs[name] = Number(text);
    if ($('lock-' + name).checked) locked.push(name);
  }
  const perStudent = document.querySelector('input[name=seedKind]:checked').value !== 'number';
  const seedText = $('seed').value.trim();
  const activity = {
    title: $('title').value.trim(), instructions: $('instructions').value, inputs, locked,
    seed: perStudent ? 'per-student' : (seedText === '' ? NaN : Number(seedText)),
  };
  if ($('spreadInput').value) activity.spread = spreadFromForm();
  return activity;
}
// The spread's values as typed, "2, 4 6": any that is no number is said here (the server
// says what else is wrong with them).
function spreadFromForm() {
  const words = $('spreadValues').value.split(/[\s,]+/).filter(word => word !== '');
  const bad = words.find(word => !Number.isFinite(Number(word)));
  if (bad !== undefined) throw new LocalProblem(`The spread's value ${bad} is not a number`);
  return { input: $('spreadInput').value, values: words.map(Number) };
}
// An activity's spread as its list entry says it, or '' when it has none.
function spreadText(a) {
  if (!a.spread) return '';
  const caption = Object.fromEntries(PRESETS)[a.spread.input] || a.spread.input;
  const shown = a.spread.values.slice(0, 12).join(', ');
  const more = a.spread.values.length > 12 ? `, … (${a.spread.values.length} values)` : '';
  return `Spread: ${caption} ${shown}${more}`;
}

async function createActivity(event) {
  event.preventDefault();
  $('create').disabled = true;
  try {
    const made = await (await api('POST', '', activityFromForm())).json();
    showError('formError', null);
    $('activityForm').reset();
    await loadActivities();
    choose(made.code);
  } catch (error) {
    if (error.status !== 401) showError('formError', error);
  } finally {
    $('create').disabled = false;
  }
}

// --- The activities ---

function activityItem(a) {
  const item = element('li', undefined, a.code === chosen ? 'activity chosen' : 'activity');
  item.dataset.code = a.code;
  item.append(element('h3', a.title), element('p', a.code, 'code'));
  if (a.spread) item.append(element('p', spreadText(a), 'spread'));
  const link = element('a', a.link, 'link');
  link.href = a.link;
  link.target = '_blank';
  link.rel = 'noopener';
  const state = element('p', a.open ? 'open' : 'closed', a.open ? 'state open' : 'state closed');
  const toggle = element('button', a.open ? 'Close' : 'Open', 'toggle');
  toggle.type = 'button';
  toggle.addEventListener('click', () => setOpen(a.code, !a.open));
  const show = element('button', 'Hand-ins', 'show');
  show.type = 'button';
  show.addEventListener('click', () => choose(a.code));
  const buttons = element('div', undefined, 'tools');
  buttons.append(show, toggle);
  item.append(link, state, buttons);
  return item;
}

let activities = [];
async function loadActivities() {
  activities = await (await api('GET', '')).json();
  $('activityList').replaceChildren(...activities.slice().reverse().map(activityItem));
  $('noActivities').hidden = activities.length > 0;
}

async function setOpen(code, open) {
  try {
    await api('POST', `/${code}/${open ? 'open' : 'close'}`);
    await loadActivities();
  } catch (error) {
    if (error.status !== 401) alert(error.message);
  }
}

// --- The chosen activity's hand-ins ---

// The rows of a lab record's CSV text, after its header.
function recordRows(record) {
  return record.split(/\r?\n/).slice(1).filter(line => line !== '').length;
}

function verdictWord(verdict) {
  if (!verdict) return 'checking…';
  if (verdict.reproduced === true) return 'reproduced';
  if (verdict.reproduced === false) return 'does not reproduce';
  return 'not checked';
}

function handinRow(h) {
  const row = element('tr');
  const when = new Date(h.time);
  const time = element('time',
    isNaN(when) ? h.time : when.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }));
  time.title = isNaN(when) ? h.time : when.toLocaleString();
  time.dateTime = h.time;
  const timeCell = element('td');
  timeCell.append(time);
  const verdict = element('td', verdictWord(h.verdict), 'verdict');
  verdict.dataset.verdict = verdictWord(h.verdict);
  const remove = element('button', 'Delete', 'delete');
  remove.type = 'button';
  remove.setAttribute('aria-label', 'Delete the hand-ins of ' + h.student);
  remove.addEventListener('click', () => deleteStudent(h.student));
  const save = element('button', 'Record', 'record');
  save.type = 'button';
  save.setAttribute('aria-label', `Download the record of ${h.student} (hand-in ${h.id})`);
  save.addEventListener('click', () =>
    offer(new Blob([h.record], { type: 'text/csv' }), recordFileName(h)));
  const buttonsCell = element('td', undefined, 'actions');
  buttonsCell.append(save, remove);
  const name = element('td', undefined, 'student');
  const pick = element('button', h.student, 'pick');
  pick.type = 'button';
  pick.setAttribute('aria-label', `Show the record of ${h.student}`);
  name.append(pick);
  if (h.assigned) { // at a spread, the value this student was given
    const preset = PRESETS.find(([key]) => key === h.assigned.input);
    const caption = preset ? preset[1] : h.assigned.input;
    name.append(element('span', `${caption} ${h.assigned.value}`, 'assigned'));
  }
  row.dataset.student = h.student;
  row.classList.toggle('chosen', h.student === student);
  row.addEventListener('click', e => {
    if (!e.target.closest('button') || e.target.closest('.pick')) chooseStudent(h.student);
  });
  row.append(name, timeCell, element('td', String(recordRows(h.record)), 'rows'), verdict,
    buttonsCell);
  return row;
}

function showHandins(handins) {
  const summary = JSON.stringify(handins.map(h => [h.id, h.student, h.verdict]));
  if (summary === shownHandins) return;
  shownHandins = summary;
  handinsShown = handins;
  if (student !== null && !handins.some(h => h.student === student)) student = null;
  $('handins').tBodies[0].replaceChildren(...handins.map(handinRow));
  const students = new Set(handins.map(h => h.student)).size;
  $('handinCount').textContent = `${handins.length} hand-ins from ${students} students`;
  showClass();
}

// The class chart and the chosen student's record, from the hand-ins last listed.
function showClass() {
  const rows = handinsShown.flatMap(handinRows);
  classChart.show(rows, student);
  for (const row of $('handins').tBodies[0].rows) {
    row.classList.toggle('chosen', row.dataset.student === student);
  }
  $('studentRecord').hidden = student === null;
  if (student === null) return;
  $('recordHeading').textContent = `The record of ${student}`;
  showRecordTable($('recordRows'), rows.filter(r => r.student === student));
}

function chooseStudent(name) {
  student = name;
  showClass();
}

async function loadHandins() {
  clearTimeout(pollTimer);
  const code = chosen;
  try {
    const handins = await (await api('GET', `/${code}/handins`)).json();
    if (code === chosen) {
      showHandins(handins);
      showError('chosenError', null);
    }
  } catch (error) {
    if (error.status === 401) return;
    showError('chosenError', error);
  }
  if (code === chosen) pollTimer = setTimeout(loadHandins, POLL_MS);
}

function choose(code) {
  chosen = code;
  shownHandins = '';
  student = null;
  handinsShown = [];
  const a = activities.find(x => x.code === code);
  $('chosenHeading').textContent = `Hand-ins: ${a ? a.title : ''} (${code})`;
  showShare(a || { code, link: new URL('a/' + code, location.href).href });
  $('handins').tBodies[0].replaceChildren();
  $('handinCount').textContent = '';
  showClass();
  $('chosen').hidden = false;
  $('chosen').scrollIntoView({ block: 'nearest' });
  for (const item of $('activityList').children) {
    item.classList.toggle('chosen', item.dataset.code === code);
  }
  loadHandins();
}

async function deleteStudent(student) {
  if (!confirm(`Delete every hand-in of ${student} in ${chosen}?`)) return;
  try {
    await api('DELETE', `/${chosen}/students/${encodeURIComponent(student)}`);
    await loadHandins();
  } catch (error) {
    if (error.status !== 401) showError('chosenError', error);
  }
}

// `blob` offered as a file named `name`.
function offer(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = element('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The CSV comes with the token, so not by a plain link: fetched, then offered as a file.
async function downloadCsv() {
  const code = chosen;
  try {
    offer(await (await api('GET', `/${code}/handins.csv`)).blob(), code + '.csv');
  } catch (error) {
    if (error.status !== 401) showError('chosenError', error);
  }
}

// Every lab record of the activity in one tar, fetched afresh: CODE/STUDENT-ID.csv, each the
// bytes the student's page sent, dated by its hand-in.
async function downloadRecords() {
  const code = chosen;
  try {
    const handins = await (await api('GET', `/${code}/handins`)).json();
    const files = handins.map(h => ({
      name: `${code}/${recordFileName(h)}`, text: h.record, mtime: Date.parse(h.time) / 1000 || 0,
    }));
    offer(new Blob([tarArchive(files)], { type: 'application/x-tar' }), code + '-records.tar');
  } catch (error) {
    if (error.status !== 401) showError('chosenError', error);
  }
}

// The chart's ticks come from the lab's module (the window's rules), loaded beside the page.
function startChart() {
  classChart = new ClassChart($('classChart'), $('chartReadout'), $('chartLegend'),
    $('noPoints'));
  classChart.onChoose = chooseStudent;
  new ResizeObserver(() => classChart.redraw()).observe($('chartBox'));
  createLab().then(tools => {
    PointChart.tools = tools;
    classChart.redraw();
  }).catch(() => {
    $('noPoints').textContent = 'The chart could not load the lab\'s module (ljlab.wasm).';
    $('noPoints').hidden = false;
  });
}

async function start() {
  token = takeToken();
  if (!token) {
    refuse();
    return;
  }
  buildPresets();
  $('activityForm').addEventListener('submit', createActivity);
  $('downloadCsv').addEventListener('click', downloadCsv);
  $('downloadRecords').addEventListener('click', downloadRecords);
  startChart();
  watchProjector();
  try {
    await loadActivities();
  } catch (error) {
    if (error.status === 401) return;
    showError('formError', error);
  }
  $('teacher').hidden = false;
  document.body.dataset.ready = '1';
}

window.addEventListener('hashchange', () => location.reload());
start();
