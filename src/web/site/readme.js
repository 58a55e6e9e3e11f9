// The readme in the page, read from the same plain-text file a terminal shows (lines of at
// most 80 columns): headings over a line of = or -, paragraphs re-flowed to the screen,
// terms with their descriptions, numbered and bulleted lists, command lines (a command goes
// on after a final backslash) and tables of columns two spaces apart, which scroll sideways
// in their own boxes.
'use strict';

const README_RULES = {
  underline: /^(?:={3,}|-{3,})$/,
  command: /^ljlab(?:-run)?\s/, // an indented line that starts with a program's name
  term: /^(\S(?:.*?\S)?)( {2,})\S/, // a term, two spaces or more, its description
  item: /^(?:\d+\.|-) +/,
};

function indentOf(line) {
  const k = line.search(/\S/);
  return k < 0 ? Infinity : k;
}
const tableCells = line => line.trim().split(/ {2,}/);

// The kind of block that starts at lines[k], or null for a paragraph's line.
function blockAt(lines, k) {
  const line = lines[k],
    indent = indentOf(line),
    text = line.trim();
  if (indent === 0 && README_RULES.underline.test((lines[k + 1] ?? '').trim())) return 'heading';
  if (indent > 0 && README_RULES.command.test(text)) return 'commands';
  if (indent > 0 && tableCells(line).length >= 3) return 'table';
  if (indent > 0) return null;
  if (README_RULES.item.test(line)) return /^-/.test(line) ? 'bullets' : 'numbered';
  const term = README_RULES.term.exec(line);
  if (term && term[1].length <= 24) return 'terms';
  return null;
}

// The lines that belong to the entry starting at lines[k], `width` columns in: its first
// line from `width` on, then the lines indented by at least `width` (blank ones between
// them too), each with those columns taken off.
function entryLines(lines, k, width) {
  const own = [lines[k].slice(width)];
  let j = k + 1;
  for (; j < lines.length; j++) {
    const indent = indentOf(lines[j]);
    if (indent === Infinity) {
      const next = lines.slice(j).findIndex(l => l.trim());
      if (next < 0 || indentOf(lines[j + next]) < width) break;
    } else if (indent < width) break;
    own.push(lines[j].slice(width));
  }
  return [own, j];
}

// The blocks of `lines`: [{kind, ...}], entries and list items holding blocks of their own.
function readmeBlocks(lines) {
  const blocks = [];
  const add = (kind, part) => {
    const last = blocks[blocks.length - 1];
    if (last?.kind === kind && kind !== 'paragraph' && kind !== 'heading') last.parts.push(part);
    else blocks.push({ kind, parts: [part] });
  };
  let k = 0;
  while (k < lines.length) {
    const kind = lines[k].trim() ? blockAt(lines, k) : 'blank';
    if (kind === 'blank') {
      blocks.push({ kind });
      k++;
    } else if (kind === 'heading') {
      add('heading', { level: lines[k + 1].trim()[0] === '=' ? 1 : 2, text: lines[k].trim() });
      k += 2;
    } else if (kind === 'commands') {
      const first = indentOf(lines[k]);
      const command = [lines[k].slice(first)];
      while (/\\$/.test(command[command.length - 1]) && k + 1 < lines.length) {
        command.push(lines[++k].slice(Math.min(first, indentOf(lines[k]))));
      }
      add('commands', command.join('\n'));
      k++;
    } else if (kind === 'table') {
      add('table', tableCells(lines[k]));
      k++;
    } else if (kind === null) {
      const words = [lines[k].trim()];
      while (++k < lines.length && lines[k].trim() && blockAt(lines, k) === null) {
        words.push(lines[k].trim());
      }
      add('paragraph', words.join(' '));
    } else {
      const width =
        kind === 'terms'
          ? README_RULES.term.exec(lines[k])[0].length - 1
          : README_RULES.item.exec(lines[k])[0].length;
      const [own, next] = entryLines(lines, k, width);
      const term = kind === 'terms' ? lines[k].slice(0, width).trim() : '';
      add(kind, { term, number: parseInt(lines[k], 10), blocks: readmeBlocks(own) });
      k = next;
    }
  }
  // A blank line ends the block before it (two tables, two groups of commands) and is dropped.
  return blocks.filter(b => b.kind !== 'blank');
}

function element(tag, attributes = {}, ...children) {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) el.setAttribute(name, value);
  el.append(...children);
  return el;
}

// A paragraph's text, its words with hyphens ("--seed", "right-click") kept on one line.
function paragraphText(text) {
  return text
    .split(/(\S*\w-\S*|\S*-\w\S*)/)
    .map((part, k) => (k % 2 ? element('span', { class: 'word' }, part) : part));
}

// The blocks as elements.
function readmeElements(blocks) {
  return blocks.map(b => {
    switch (b.kind) {
      case 'heading':
        return element(b.parts[0].level === 1 ? 'h3' : 'h4', {}, b.parts[0].text);
      case 'paragraph':
        return element('p', {}, ...paragraphText(b.parts[0]));
      case 'commands':
        return element('pre', { class: 'commands', tabindex: '0' },
          element('code', {}, b.parts.join('\n')));
      case 'table': {
        const [head, ...rows] = b.parts;
        // On a narrow screen a cell may wrap, its error under its value: "± 0.0001" stays whole.
        const cell = (text, tag) => element(tag, {}, text.replace(/± /g, '±\u00a0'));
        const row = (cells, tag) => element('tr', {}, ...cells.map(c => cell(c, tag)));
        return element('div', { class: 'tableBox', tabindex: '0', role: 'region',
          'aria-label': head.join(', ') },
        element('table', {}, element('thead', {}, row(head, 'th')),
          element('tbody', {}, ...rows.map(r => row(r, 'td')))));
      }
      case 'terms':
        return element('dl', {}, ...b.parts.map(p => element('div', {},
          element('dt', {}, p.term), element('dd', {}, ...readmeElements(p.blocks)))));
      default: {
        const numbered = b.kind === 'numbered';
        const list = element(numbered ? 'ol' : 'ul',
          numbered ? { start: String(b.parts[0].number) } : {});
        list.append(...b.parts.map(p => element('li', {}, ...readmeElements(p.blocks))));
        return list;
      }
    }
  });
}

// Shows the readme's text in `container`.
function renderReadme(text, container) {
  container.replaceChildren(...readmeElements(readmeBlocks(text.replace(/\r/g, '').split('\n'))));
}
