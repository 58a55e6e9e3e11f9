// Explanations by touch and keyboard, beside the hover text: a long press on a control, F1
// (or "?" on a control that takes no text) on the focused one, or "What is this?" and then a
// tap; each shows the control's explanation in a box inside the screen until dismissed. The
// readme opens in the page.
/* global renderReadme, tr */
'use strict';

const LAB_TIPS = {
  'Copy Results': tr('Page',
      "Copies a spreadsheet row of the inputs, the outputs and the run's pressure, " +
      'density, velocity bound and energies.', 'Copy Results'),
  'Save Lab Record…': tr('Page',
      'Downloads the lab record: one CSV row per Initial Configuration, Run, movie and ' +
      'sweep point of this session.', 'Save Lab Record…'),
  'Save State…': tr('Page',
      'Downloads the system as a state file, which Load State… or ljlab-run ' +
      '--load-state continues bit for bit.', 'Save State…'),
  'Load State…': tr('Page',
      "Makes a state file from your computer (at most 250 particles) the lab's system.",
      'Load State…'),
  'Show Measurements…': tr('Page',
      "Opens the Measurements panel: the last run's fluid pressure with its error, " +
      'energies, the speed distribution and g(r). Ctrl+M.', 'Show Measurements…'),
  Readme: tr('Page',
      'Opens readme4Kolt: the sensible range of every input, what each output means, ' +
      'four experiments to start with.', 'Readme'),
  'Hand in': tr('Page',
      "Sends this session's lab record to your teacher's class, under the name you " +
      'give: the server runs it again from its seed and marks each result reproduced or ' +
      'not.', 'Hand in'),
  'What is this?': tr('Page',
      'Then tap any control to read its explanation. A long press on a control, or F1 ' +
      'on the focused one, does the same.', 'What is this?'),
};

const popover = document.getElementById('explanation');
let explainedFrom = null;
// The explanation of `el` (its hover text), near it and inside the screen.
function showExplanation(el) {
  const text = el.title || (el.querySelector && el.querySelector('[title]')?.title);
  if (!text) return false;
  document.getElementById('explanationText').textContent = text;
  popover.hidden = false;
  placeExplanation(el);
  explainedFrom = el;
  document.getElementById('explanationClose').focus({ preventScroll: true });
  return true;
}
// Below the control if it fits, else above it, and always inside the screen.
function placeExplanation(el) {
  const r = el.getBoundingClientRect();
  const width = document.documentElement.clientWidth,
    height = innerHeight;
  const w = popover.offsetWidth,
    h = popover.offsetHeight;
  const below = r.bottom + 6 + h <= height;
  popover.style.left = Math.max(4, Math.min(r.left, width - w - 4)) + 'px';
  popover.style.top =
    Math.max(4, below ? r.bottom + 6 : Math.min(r.top - h - 6, height - h - 4)) + 'px';
}
// A turn of the device or a resized window: the explanation follows its control, on screen.
addEventListener('resize', () => {
  if (!popover.hidden && explainedFrom) placeExplanation(explainedFrom);
});
function hideExplanation() {
  if (popover.hidden) return;
  popover.hidden = true;
  const from = explainedFrom;
  explainedFrom = null;
  from?.focus?.({ preventScroll: true });
}
document.getElementById('explanationClose').addEventListener('click', hideExplanation);
popover.addEventListener('keydown', e => {
  if (e.key === 'Escape' || e.key === 'Tab') {
    e.preventDefault();
    hideExplanation();
  }
});
document.addEventListener(
  'pointerdown',
  e => {
    if (!popover.hidden && !popover.contains(e.target)) hideExplanation();
  },
  true
);

// A press of 500 ms without moving: `action(event)`; the click that would follow is dropped.
function onLongPress(el, action) {
  let timer = null,
    at = null,
    fired = false;
  const cancel = () => {
    clearTimeout(timer);
    timer = null;
  };
  el.addEventListener('pointerdown', e => {
    fired = false;
    if (e.pointerType === 'mouse') return;
    at = [e.clientX, e.clientY];
    cancel();
    timer = setTimeout(() => {
      timer = null;
      fired = true;
      try {
        navigator.vibrate?.(15);
      } catch {
        /* no haptics here */
      }
      action({ clientX: at[0], clientY: at[1] });
    }, 500);
  });
  el.addEventListener('pointermove', e => {
    if (timer && Math.hypot(e.clientX - at[0], e.clientY - at[1]) > 10) cancel();
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
    el.addEventListener(type, cancel);
  // Where the lifted finger makes no click, the next one (a key's, say) still counts.
  el.addEventListener('pointerup', () => {
    if (fired) setTimeout(() => (fired = false), 400);
  });
  el.addEventListener(
    'click',
    e => {
      if (fired) {
        fired = false;
        e.preventDefault();
        e.stopImmediatePropagation();
      }
    },
    true
  );
  // A touch's own long press asks for a context menu: the explanation stands for it.
  el.addEventListener('contextmenu', e => {
    if (fired || timer) e.preventDefault();
  });
}

// Controls explained by a long press (a chart's or the view's long press opens its menu).
function explainByLongPress(el) {
  onLongPress(el, () => showExplanation(el));
}

// "What is this?": the next tap on a control explains it instead of acting.
let explaining = false;
function setExplaining(on) {
  explaining = on;
  document.body.classList.toggle('explaining', on);
  document.getElementById('explainMode')?.setAttribute('aria-pressed', String(on));
}
document.addEventListener(
  'click',
  e => {
    if (!explaining || e.target.closest('#explainMode, #explanation')) return;
    const el = e.target.closest('[title]');
    if (!el) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    setExplaining(false);
    showExplanation(el);
  },
  true
);

// F1 anywhere, "?" where it types nothing: the focused control's explanation.
document.addEventListener('keydown', e => {
  const el = document.activeElement;
  const typesText =
    el && (el.tagName === 'TEXTAREA' || (el.tagName === 'INPUT' && el.type !== 'checkbox'));
  if (e.key === 'F1' || (e.key === '?' && !typesText)) {
    if (el && el !== document.body && showExplanation(el)) e.preventDefault();
  }
});

// The readme the instructions name, in the page (kept offline with the rest of the site).
const readme = document.getElementById('Readme');
async function showReadme(on) {
  readme.hidden = !on;
  if (!on) return;
  const text = document.getElementById('readmeText');
  if (!text.childElementCount) {
    try {
      const response = await fetch('readme4Kolt');
      if (response.ok) renderReadme(await response.text(), text);
      else text.textContent = tr('Page', 'The readme could not be loaded.');
    } catch {
      text.textContent = tr('Page',
        'The readme could not be loaded: the page is offline and has not kept it.');
    }
  }
  readme.scrollIntoView({ block: 'start' });
  document.getElementById('readmeClose').focus({ preventScroll: true });
}
document.getElementById('readmeClose').addEventListener('click', () => showReadme(false));
