// A class activity at /a/CODE: the lab opens with the teacher's inputs (the locked ones
// read-only, with a word why) and the instructions, and "Hand in" sends the lab record to the
// class server. A hand-in that cannot go now waits in the browser (IndexedDB) and goes when
// the server answers again; the same hand-in sent twice is stored once (its client id).
/* exported loadActivity, applyActivity, handInButton */
/* global tr, trNoop */
'use strict';

const ACTIVITY_CODE = (/^\/a\/([A-Z0-9]{6})$/.exec(location.pathname) || [])[1] || null;
// The inputs by ljlab-run's names, and the fields that hold them.
const ACTIVITY_FIELDS = {
  density: 'Edit1', particles: 'Edit2', radius: 'Edit14', time_step: 'Edit13',
  max_velocity: 'Edit11', steps: 'Edit4', equilibrate: 'Edit3',
};
// The Measurements panel's Equilibrate fields an activity presets, only in the page (nothing
// is typed into the lab): its temperature, and its equilibrate count as the steps.
const PANEL_FIELDS = { temperature: 'EquilibrateTemperature', equilibrate: 'EquilibrateSteps' };
let activity = null;
let student = ''; // at a spread, the name the student's own value was given to

// The student's display name (kept for the next time), or '' when they give none.
function askStudent() {
  const last = localStorage.getItem('ljlab-student') || '';
  const name = (prompt(tr('Class', 'Your name, as your teacher will see it:'), last) || '')
    .trim();
  if (name) localStorage.setItem('ljlab-student', name);
  return name;
}
// The activity, or null away from /a/CODE (or when the server cannot say): before the lab
// starts, for its seed. A spread gives each student a value of their own: their name is
// asked first, and the activity is the one the server shows that name.
async function loadActivity() {
  if (!ACTIVITY_CODE) return null;
  try {
    const answer = await fetch('/api/activities/' + ACTIVITY_CODE);
    activity = answer.ok ? await answer.json() : null;
    if (activity && activity.spread) {
      for (let asked = 0; asked < 3 && !student; ++asked) student = askStudent();
      const theirs = student &&
        await fetch(`/api/activities/${ACTIVITY_CODE}?student=${encodeURIComponent(student)}`);
      if (theirs && theirs.ok) activity = await theirs.json();
      else student = '';
    }
  } catch {
    activity = null;
  }
  return activity;
}
// The teacher's inputs typed as a student would type them (`type(id, text)`), the locked
// ones then read-only; the instructions above the form.
function applyActivity(type, separator) {
  if (!activity) return;
  for (const [name, value] of Object.entries(activity.inputs)) {
    const text = String(value).replace('.', separator);
    if (ACTIVITY_FIELDS[name]) {
      presetField(ACTIVITY_FIELDS[name], name, text);
      type(ACTIVITY_FIELDS[name], text);
    }
    if (PANEL_FIELDS[name]) presetField(PANEL_FIELDS[name], name, text);
  }
  const heading = document.getElementById('activity');
  heading.hidden = false;
  heading.querySelector('h2').textContent = activity.title;
  heading.querySelector('p').textContent = activity.instructions;
  document.title = activity.title + ' — ljlab';
}

// The field `id` holds the activity's input `name` as `text`, read-only when it is locked.
function presetField(id, name, text) {
  const field = document.getElementById(id);
  field.value = text;
  if (!activity.locked.includes(name)) return;
  field.readOnly = true;
  field.classList.add('locked');
  const why = activity.assigned && activity.assigned.input === name
    ? tr('Class', 'Your teacher gave each student their own value for this activity.')
    : tr('Class', 'Set by your teacher for this activity.');
  field.title = why + '\n\n' + field.title;
}

// The hand-ins waiting to go, kept in IndexedDB under their client ids.
function handinStore(mode, act) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('ljlab-handins', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('waiting', { keyPath: 'client_id' });
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction('waiting', mode);
      const result = act(t.objectStore('waiting'));
      t.oncomplete = () => resolve(result.result);
      t.onerror = () => reject(t.error);
    };
  });
}
const sentHandins = new Map(); // by client id: one hand-in sent twice (two retries) is one
let refusal = '';
function showHandins(waiting) {
  const status = document.getElementById('handinStatus');
  //: {sent}, {waiting}: numbers of hand-ins; {reason}: the server's words, in English.
  status.textContent = tr('Class', 'Handed in: {sent} sent').replace('{sent}', sentHandins.size) +
    (waiting ? tr('Class', ', {waiting} waiting for the server')
      .replace('{waiting}', waiting) : '') +
    (refusal ? tr('Class', '. The last one was refused: {reason}')
      .replace('{reason}', refusal) : '');
  document.body.dataset.handinsSent = String(sentHandins.size);
  document.body.dataset.handinsWaiting = String(waiting);
}
// Sends every waiting hand-in; those the server took leave the queue.
async function sendWaiting() {
  const waiting = await handinStore('readonly', s => s.getAll());
  for (const handin of waiting) {
    try {
      const answer = await fetch(`/api/activities/${ACTIVITY_CODE}/handins`, {
        method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(handin),
      });
      if (answer.status >= 500 || answer.status === 429) continue;
      // Taken, or refused for good (a closed activity, a name the server will not take).
      const body = await answer.json();
      if (answer.ok) sentHandins.set(handin.client_id, body);
      else refusal = body.error || `refused (${answer.status})`;
      await handinStore('readwrite', s => s.delete(handin.client_id));
    } catch {
      break; // offline, or the server gone: try again later
    }
  }
  showHandins((await handinStore('readonly', s => s.getAll())).length);
}
// 128 random bits in hexadecimal (crypto.randomUUID needs https, a school's server may not).
function clientId() {
  const bits = crypto.getRandomValues(new Uint8Array(16));
  return [...bits].map(b => b.toString(16).padStart(2, '0')).join('');
}
// "Hand in": the student's display name (at a spread, the one given their value), then the
// record, queued and sent.
function handInButton(item, askRecord) {
  if (!activity) return;
  item(trNoop('Page', 'Hand in'), async () => {
    const name = student || askStudent();
    if (!name) return;
    const record = await askRecord();
    await handinStore('readwrite', s => s.put({ student: name, client_id: clientId(), record }));
    await sendWaiting();
  });
  addEventListener('online', () => sendWaiting());
  setInterval(() => sendWaiting(), 30000);
  sendWaiting();
}
