// The real ljlab-class for the class pages' checks: started on loopback in a data folder of its
// own, its first line read for the address and the token, and the teacher's calls to its API.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

// However a check ends, its servers are killed first, then its scratch folders removed.
const servers = new Set();
const scratches = [];
process.on('exit', () => {
  for (const server of servers) server.kill('SIGKILL');
  for (const folder of scratches) fs.rmSync(folder, { recursive: true, force: true });
});

// What a class page check needs from its command line (LJLAB_CLASS SITE_DIR): the server, the
// site, chromium, puppeteer, the screenshots' folder emptied of `prefix`-*.png and a scratch
// folder of its own (removed when the check ends). Exits 77 (skipped) when the server, the site
// or the browser is missing, 1 under CI (LJLAB_CI=1).
export async function classCheckSetting(prefix) {
  const [tool, siteArg] = process.argv.slice(2);
  const site = siteArg && path.resolve(siteArg);
  const chromium = '/usr/bin/chromium';
  if (!tool || !fs.existsSync(tool) || !site || !fs.existsSync(path.join(site, 'teacher.html')) ||
      !fs.existsSync(chromium)) {
    console.log('no ljlab-class, no site built (scripts/web.sh --build) or no chromium');
    process.exit(process.env.LJLAB_CI ? 1 : 77);
  }
  const { default: puppeteer, KnownDevices } = await import('puppeteer-core');
  const shots = path.join(site, '..', 'screenshots');
  fs.mkdirSync(shots, { recursive: true });
  for (const old of fs.readdirSync(shots).filter(f => f.startsWith(prefix + '-'))) {
    fs.rmSync(path.join(shots, old));
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), `ljlab-class-${prefix}-`));
  scratches.push(scratch);
  return { tool, site, chromium, puppeteer, KnownDevices, shots, scratch };
}

// Starts `tool serve` on `listen` (any free loopback port by default) and resolves to
// { server, base, token, stop } once it has printed its teacher's line.
export async function startServer(tool, site, data, listen = '127.0.0.1:0') {
  const server = spawn(tool, ['serve', '--data', data, '--listen', listen, '--site', site],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.add(server);
  const firstLine = await new Promise((resolve, reject) => {
    readline.createInterface({ input: server.stdout }).once('line', resolve);
    server.once('exit', code => reject(new Error(`ljlab-class ended (${code}) before its line`)));
  });
  const [, base, token] = firstLine.match(/^teacher: (http:\/\/127\.0\.0\.1:\d+)\/teacher#(\w+)$/);
  const stop = () => new Promise(resolve => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.once('exit', resolve);
    server.kill('SIGTERM');
  });
  return { server, base, token, stop };
}

// The API's calls at `base`: the teacher's (with the token) unless other headers are given.
export function apiCaller(base, token) {
  const teacherHeaders = { Authorization: 'Bearer ' + token };
  return (method, apiPath, body, headers = teacherHeaders) =>
    fetch(base + '/api/activities' + apiPath, {
      method, headers: { ...headers, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
}
