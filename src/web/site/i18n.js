// The page's language: ?lang=xx, else the one chosen last in the lab bar, else the browser's
// first language with a catalogue, else English. The catalogue (i18n/ljlab_xx.json, made
// from i18n/ljlab_xx.ts at build time) is read before the page's other scripts run, so that
// each of them can ask tr() for its texts as it starts.
'use strict';

// The languages the site carries, each in its own name (the web build writes
// i18n/languages.json from every catalogue's translation of this entry).
//: The name of the language of this catalogue, in that language (Español, Français, 中文).
const PAGE_LANGUAGES = { en: trNoop('Page', 'English') };
let PAGE_LANGUAGE = 'en';
let PAGE_CATALOGUE = {};
// True when the language was chosen (by ?lang, the lab bar or the browser), not fallen back on.
let LANGUAGE_CHOSEN = false;

// A text of the page in the language in use: `name` tells apart equal English texts (the
// design name of a control), as in the catalogue.
function tr(context, text, name) {
  const entries = PAGE_CATALOGUE[context];
  if (!entries) return text;
  return entries[name ? name + '\u0004' + text : text] ?? text;
}

// A text translated where it is shown (trNoop only marks it for the catalogue).
function trNoop(context, text) { return text; }

// A message of the lab: taken whole, or through a template of the catalogue ("%1: '%2' is not
// a number") with its captions translated as the page shows them.
function trMessage(text) {
  const messages = PAGE_CATALOGUE.Messages;
  if (!text || !messages) return text;
  if (messages[text]) return messages[text];
  const patterns = Object.keys(messages).filter(p => /%\d/.test(p))
    .sort((a, b) => b.replace(/%\d/g, '').length - a.replace(/%\d/g, '').length);
  for (const pattern of patterns) {
    const numbers = [];
    const source = pattern.split(/(%\d)/).map(piece => {
      if (/^%\d$/.test(piece)) { numbers.push(Number(piece[1])); return '(.+?)'; }
      return piece.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    }).join('');
    const match = new RegExp('^' + source + '$', 's').exec(text);
    if (!match) continue;
    const values = [];
    numbers.forEach((n, k) => { values[n] = captionText(match[k + 1]); });
    return messages[pattern].replace(/%(\d)/g, (_, n) => values[Number(n)] ?? '');
  }
  return text;
}

// A design caption in the language in use (an English caption inside a message).
function captionText(text) {
  const design = PAGE_CATALOGUE.Design || {};
  for (const [key, value] of Object.entries(design)) {
    if (key.slice(key.indexOf('\u0004') + 1) === text) return value;
  }
  return text;
}

// Puts the catalogue's words into the page's own markup: data-tr elements, data-tr-label
// names, <html lang> and dir.
function translateMarkup() {
  for (const el of document.querySelectorAll('[data-tr]')) {
    el.textContent = tr(el.dataset.tr, el.textContent.trim());
  }
  for (const el of document.querySelectorAll('[data-tr-label]')) {
    el.setAttribute('aria-label', tr(el.dataset.trLabel, el.getAttribute('aria-label')));
  }
  document.documentElement.lang = PAGE_LANGUAGE;
  document.documentElement.dir = PAGE_CATALOGUE.dir || 'ltr';
}

function wantedLanguages() {
  const asked = new URLSearchParams(location.search).get('lang');
  let kept = null;
  try { kept = localStorage.getItem('ljlab.language'); } catch { /* storage may be off */ }
  return [asked, kept, ...(navigator.languages || [navigator.language])].filter(Boolean);
}

// Chooses the language and reads its catalogue; resolves when the page may start.
async function loadLanguage() {
  try {
    const known = await (await fetch('i18n/languages.json')).json();
    Object.assign(PAGE_LANGUAGES, known);
  } catch { return; } // no catalogues: English
  for (const wanted of wantedLanguages()) {
    const code = [wanted.replace('-', '_'), wanted.split(/[-_]/)[0]]
      .find(c => Object.hasOwn(PAGE_LANGUAGES, c));
    if (!code) continue;
    LANGUAGE_CHOSEN = true;
    if (code === 'en') return;
    try {
      const page = await (await fetch(`i18n/ljlab_${code}.json`)).json();
      PAGE_CATALOGUE = Object.assign(page.texts, { dir: page.dir });
      PAGE_LANGUAGE = code;
    } catch { /* the catalogue could not be read: English */ }
    return;
  }
}

// The lab bar's language choice: kept in local storage, shown after a reload.
function chooseLanguage(code) {
  try { localStorage.setItem('ljlab.language', code); } catch { /* storage may be off */ }
  const url = new URL(location.href);
  url.searchParams.delete('lang');
  location.href = url.href;
}

// The page's other scripts, in order, once the catalogue is read.
const PAGE_SCRIPTS = ['ljlab.js', 'charts.js', 'layout.js', 'readme.js', 'help.js', 'activity.js',
  'page.js'];
const languageReady = loadLanguage().then(() => {
  translateMarkup();
  for (const file of PAGE_SCRIPTS) {
    const script = document.createElement('script');
    script.src = file; script.async = false;
    document.body.append(script);
  }
});
