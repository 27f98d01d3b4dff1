// The web page's loopback server (serve.mjs), in node's own test runner: it
// serves the page's files with their types, answers /time in the time
// server's form, and serves nothing outside the page's folder.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { clockText, servePage } from './serve.mjs';

let server, base, folder;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'pinwheel-serve-'));
  mkdirSync(join(folder, 'page'));
  writeFileSync(join(folder, 'page', 'index.html'), '<p>page</p>');
  writeFileSync(join(folder, 'page', 'pinwheel.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(folder, 'secret.txt'), 'outside the page');
  server = await servePage(join(folder, 'page'), 0);
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

test('the page and its module, with their types', async () => {
  const page = await fetch(`${base}/`);
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /^text\/html/);
  assert.equal(await page.text(), '<p>page</p>');
  const wasm = await fetch(`${base}/pinwheel.wasm`);
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
});

test('the clock answers in the time server\'s form', async () => {
  const answer = await (await fetch(`${base}/time`)).text();
  assert.match(answer, /^\d{4}-\d{2}-\d{2}\/\d{2}:\d{2}:\d{2}$/);
  assert.equal(clockText(new Date(2026, 0, 2, 3, 4, 5)), '2026-01-02/03:04:05');
});

test('nothing outside the page is served', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/missing.js']) {
    const answer = await fetch(`${base}${path}`);
    assert.equal(answer.status, 404, path);
    assert.notEqual(await answer.text(), 'outside the page', path);
  }
  assert.equal((await fetch(`${base}/%E0%A4%A`)).status, 400, 'a broken escape');
  assert.equal((await fetch(`${base}/`, { method: 'POST' })).status, 405);
});
