// The real ljlab-class for the class pages' checks: started on loopback in a data folder of its
// own, its first line read for the address and the token, and the teacher's calls to its API.
import { spawn } from 'node:child_process';
import readline from 'node:readline';

// Starts `tool serve` on `listen` (any free loopback port by default) and resolves to
// { server, base, token, stop } once it has printed its teacher's line.
export async function startServer(tool, site, data, listen = '127.0.0.1:0') {
  const server = spawn(tool, ['serve', '--data', data, '--listen', listen, '--site', site],
    { stdio: ['ignore', 'pipe', 'inherit'] });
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
