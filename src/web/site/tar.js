// A tar archive (POSIX ustar) of text files, built in the page: every system's tar reads it,
// and each file in it keeps its own bytes (a lab record stays the CSV pandas reads).
'use strict';

const TAR_BLOCK = 512;

// `text` as UTF-8 bytes.
const utf8 = text => new TextEncoder().encode(text);

// One file's 512-byte header: `name` (ASCII, under 100 bytes), `size` bytes, `mtime` seconds.
function tarHeader(name, size, mtime) {
  const header = new Uint8Array(TAR_BLOCK);
  const put = (at, text) => header.set(utf8(text), at);
  const octal = (value, width) => value.toString(8).padStart(width - 1, '0') + '\0';
  put(0, name);
  put(100, octal(0o644, 8));
  put(108, octal(0, 8));
  put(116, octal(0, 8));
  put(124, octal(size, 12));
  put(136, octal(Math.max(0, Math.floor(mtime)), 12));
  put(148, ' '.repeat(8)); // the checksum counts its own field as spaces
  put(156, '0');
  put(257, 'ustar\0');
  put(263, '00');
  put(148, octal(header.reduce((sum, b) => sum + b, 0), 7) + ' ');
  return header;
}

// files: [{name, text, mtime}] → the archive's bytes.
function tarArchive(files) {
  const parts = [];
  for (const file of files) {
    const body = utf8(file.text);
    parts.push(tarHeader(file.name, body.length, file.mtime), body);
    const pad = (TAR_BLOCK - body.length % TAR_BLOCK) % TAR_BLOCK;
    if (pad) parts.push(new Uint8Array(pad));
  }
  parts.push(new Uint8Array(2 * TAR_BLOCK)); // the end: two empty blocks
  const archive = new Uint8Array(parts.reduce((sum, p) => sum + p.length, 0));
  let at = 0;
  for (const p of parts) { archive.set(p, at); at += p.length; }
  return archive;
}
