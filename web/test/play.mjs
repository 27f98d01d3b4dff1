// Plays the web build in headless Chromium as a player would, and compares
// its play with the desktop's offscreen run:
//   - the page's loading bar fills and gives way to the game's Loading scene,
//     then to the main menu;
//   - the video reward pays +50 coins, and "Playevent" starts level 1;
//   - taps on the touch screen at a steady human rhythm throw pins that land;
//   - another tab in front stops the frames and the sound, and they go on
//     when the page is back; turning the phone mid-level, the canvas follows;
//   - a reload keeps the coins (the saved game lives in IndexedDB), even one
//     in the very frame of a save;
//   - a second tab waits behind a notice while the first plays, and starts
//     by itself, with the first's last save, once the first has reloaded;
//   - a stored saved game the page cannot read is left as it is, and the
//     game says so;
//   - level play at 720x1280 has the desktop's layout: every HUD text in the
//     desktop's rect, the wheel at the centre, the picture close to the
//     desktop's screenshot.
// Screenshots of the main menu and level 1 at 390x844 (and 844x390) and
// 720x1280 go to OUT.
//
//   node play.mjs PAGE_DIR DESKTOP_PLAY.png DESKTOP_PLAY.json OUT_DIR
// Chromium is PINWHEEL_CHROMIUM, else `chromium` on PATH.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { servePage } from './serve.mjs';

const [pageDir, desktopShot, desktopDump, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node play.mjs PAGE_DIR DESKTOP_PLAY.png DESKTOP_PLAY.json OUT_DIR');
  process.exit(2);
}
let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function chromiumPath() {
  if (process.env.PINWHEEL_CHROMIUM) return process.env.PINWHEEL_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('play: no chromium on PATH (set PINWHEEL_CHROMIUM)');
    process.exit(1);
  }
}

// ---- The game's own view: the snapshot -------------------------------------------

async function snapshot(page) {
  return JSON.parse(await page.evaluate(() =>
    window.Module && Module.calledRun && Module._pinwheelSnapshot ? UTF8ToString(Module._pinwheelSnapshot()) : '{}'));
}
function* walk(objects, path = '') {
  for (const o of objects ?? []) {
    const here = path ? `${path}/${o.name}` : o.name;
    yield [here, o];
    yield* walk(o.children, here);
  }
}
function find(snap, name) {
  for (const [, o] of walk(snap.objects)) if (o.name === name && o.active) return o;
  return null;
}
async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let snap = {};
  while (Date.now() < end) {
    snap = await snapshot(page);
    if (test(snap)) return snap;
    await sleep(100);
  }
  check(false, what, `waited ${seconds} s; scene ${snap.scene ?? 'none'}`);
  return null;
}

// A tap where a finger would touch the object: its rect is in drawable
// pixels from the bottom-left; the page takes CSS pixels from the top-left.
async function tapObject(page, snap, name) {
  const o = find(snap, name);
  if (!check(o && o.rect, `"${name}" is on screen`)) return false;
  const { width, height, ratio } = await page.evaluate(() =>
    ({ width: Module.canvas.width, height: Module.canvas.height, ratio: devicePixelRatio }));
  const [x0, y0, x1, y1] = o.rect;
  const x = (x0 + x1) / 2 / ratio;
  const y = (height - (y0 + y1) / 2) / ratio;
  if (x < 0 || y < 0 || x > width / ratio || y > height / ratio) return check(false, `"${name}" inside the page`);
  await page.touchscreen.tap(x, y);
  return true;
}

const coins = (snap) => snap.prefs?.TotalCoins ?? 0;

// The video reward (a save), and the page reloaded in the very frame that
// saved it, as a player leaving at once would. Returns the coins saved, or
// null when the tap never reached the game.
async function rewardThenReload(page) {
  let snap = await snapshot(page);
  const saved = coins(snap) + 50;
  await page.evaluate((want) => {
    const look = () => {
      if (JSON.parse(UTF8ToString(Module._pinwheelSnapshot())).prefs?.TotalCoins === want) location.reload();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, saved);
  for (let tries = 0; tries < 3; tries++) {
    const reloaded = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 4000 }).then(() => true, () => false);
    await tapObject(page, snap, 'VideoButton');
    if (await reloaded) return saved;
    snap = await snapshot(page);  // the menu was still coming in: tap again
  }
  check(false, 'the video reward\'s tap reached the game');
  return null;
}
const frameNow = async (page) => (await snapshot(page)).frame ?? 0;
const soundState = (page) => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');

// ---- Chromium ---------------------------------------------------------------------

const server = await servePage(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'pinwheel-chromium-'));
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
              '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
              '--autoplay-policy=no-user-gesture-required'];
// Chromium refuses to start as root with its sandbox on.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
const errors = [];

async function openPage(viewport, query = '', context = browser) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (/\[error\]|Aborted/.test(m.text())) errors.push(m.text()); });
  await page.setViewport(viewport);
  // The loading bar's widths as they change, and whether the cover hid.
  await page.evaluateOnNewDocument(() => {
    window.loadingSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.getElementById('loading-bar');
      new MutationObserver(() => window.loadingSeen.push(bar.style.width)).observe(bar, { attributes: true });
    });
  });
  await page.goto(origin + query, { waitUntil: 'domcontentloaded' });
  return page;
}

try {
  // ---- A phone, portrait, touch: the whole way through ----------------------------
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  let page = await openPage(phone, '?seed=1');
  let second = null;
  let snap = await waitFor(page, 'the game starts in its Loading scene', (s) => s.scene === 'Loading', 60);
  const loading = await page.evaluate(() => ({ seen: window.loadingSeen, hidden: document.getElementById('loading').hidden }));
  check(loading.hidden && loading.seen.includes('100%'), 'the loading bar filled, then gave way to the game',
        `bar ${loading.seen.join(' ')}`);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === 780 && canvas[1] === 1688, 'the canvas fills the page at device pixels', canvas.join('x'));
  const scrolls = await page.evaluate(() =>
    document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight);
  check(!scrolls, 'the page does not scroll');

  snap = await waitFor(page, 'the main menu follows', (s) => s.scene === 'MainMenuScene' && find(s, 'Playevent'));
  if (snap) {
    await sleep(1500);  // the menu's buttons come in
    await page.screenshot({ path: join(out, 'main-menu-390x844.png') });
    snap = await snapshot(page);
    const before = coins(snap);
    await tapObject(page, snap, 'VideoButton');
    snap = await waitFor(page, 'the video reward pays 50 coins', (s) => coins(s) === before + 50, 20);
    if (snap) check(true, 'the video reward pays 50 coins', `${before} to ${coins(snap)}`);
    await sleep(1000);
    snap = await snapshot(page);
    await tapObject(page, snap, 'Playevent');
    snap = await waitFor(page, '"Playevent" starts level play', (s) => s.scene === 'GamePlayScene' && find(s, 'ScoreText'));
  }
  if (snap) {
    check(snap.encrypted?.played_level === 1, 'it is level 1', `played_level ${snap.encrypted?.played_level}`);
    await sleep(1500);  // the wheel comes in
    // A player's rhythm: a tap every 0.9 s at the lower middle of the screen.
    for (let i = 0; i < 6; i++) {
      await page.touchscreen.tap(195, 640);
      await sleep(900);
    }
    await sleep(800);
    snap = await snapshot(page);
    // The score counts up by one more with each landing in a row, so it is
    // not the number of pins landed: those are the pins stuck in ring parts.
    const score = Number(find(snap, 'ScoreText')?.text ?? 0);
    const stuck = [...walk(snap.objects)].filter(([path, o]) => o.tag === 'pin' && path.includes('/RingPart/')).length;
    check(score >= 3, 'taps throw pins that land', `score ${score}, ${stuck} pins in the wheel after 6 taps`);
    await page.screenshot({ path: join(out, 'level-1-390x844.png') });
    // Another tab in front: the game stops drawing and its sound stops; back
    // in front, both go on.
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(300);
    const hiddenFrom = await frameNow(page);
    await sleep(1000);
    const hidden = { frames: (await frameNow(page)) - hiddenFrom, sound: await soundState(page),
                     state: await page.evaluate(() => document.visibilityState) };
    await page.bringToFront();
    await other.close();
    await sleep(300);
    const shownFrom = await frameNow(page);
    await sleep(1000);
    const shown = { frames: (await frameNow(page)) - shownFrom, sound: await soundState(page) };
    check(hidden.state === 'hidden' && hidden.frames === 0 && hidden.sound === 'suspended' && shown.frames > 10 &&
          shown.sound === 'running', 'a hidden page stops its frames and sound, and goes on when shown',
          `hidden: ${hidden.frames} frames, sound ${hidden.sound}; shown: ${shown.frames} frames, sound ${shown.sound}`);
    // Turning the phone while playing: the canvas follows at device pixels.
    await page.setViewport({ ...phone, width: 844, height: 390 });
    await sleep(1000);
    const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    snap = await snapshot(page);
    check(turned[0] === 1688 && turned[1] === 780 && snap.scene === 'GamePlayScene', 'turning the phone mid-level, the game follows',
          `${turned.join('x')}, ${snap.scene}`);
    await page.screenshot({ path: join(out, 'level-1-844x390.png') });
    await page.setViewport(phone);
    await sleep(500);
    snap = await snapshot(page);
    const kept = coins(snap);
    await page.reload({ waitUntil: 'domcontentloaded' });
    snap = await waitFor(page, 'the game starts again after a reload',
                         (s) => s.scene === 'MainMenuScene' && find(s, 'VideoButton'), 60);
    if (snap) check(coins(snap) === kept, 'a reload keeps the coins', `${kept} before, ${coins(snap)} after`);
    // A reload in the frame that saved keeps the save (a few times: the page
    // used to lose it when it went before the storage had answered).
    const rounds = [];
    for (let i = 0; i < 3 && snap; i++) {
      await sleep(1500);  // the menu's buttons come in
      const saved = await rewardThenReload(page);
      if (saved === null) break;
      snap = await waitFor(page, 'the game starts again after a reload at once',
                           (s) => s.scene === 'MainMenuScene' && find(s, 'VideoButton'), 60);
      if (snap) rounds.push(`${saved} saved, ${coins(snap)} after`);
      if (snap && coins(snap) !== saved) break;
    }
    check(rounds.length === 3 && rounds.every((r) => { const [a, b] = r.match(/\d+/g); return a === b; }),
          'a reload in the frame of a save keeps it', rounds.join('; '));
    await sleep(1000);
    // A second tab on the same saved game waits while this one plays, and
    // starts when it closes.
    second = await openPage(phone);
    await second.waitForSelector('#ended:not([hidden])', { timeout: 30000 }).catch(() => null);
    const waiting = await second.evaluate(() => ({
      shown: !document.getElementById('ended').hidden, text: document.getElementById('ended-text').textContent,
      started: Boolean(window.Module && Module.calledRun) }));
    check(waiting.shown && !waiting.started && /another tab/.test(waiting.text),
          'a second tab says the game is open elsewhere and does not start', waiting.text);
    await second.screenshot({ path: join(out, 'second-tab-390x844.png') });
  }
  let handedOver = null;
  if (second) {
    // The first tab reloads in the frame of a save: the waiting tab gets the
    // game, with that save; the reloaded tab waits in its turn.
    await page.bringToFront();
    handedOver = await rewardThenReload(page);
    await second.bringToFront();
    snap = await waitFor(second, 'the waiting tab starts once the first has reloaded',
                         (s) => s.scene === 'MainMenuScene' && find(s, 'VideoButton'), 60);
    if (snap) {
      check(!(await second.evaluate(() => !document.getElementById('ended').hidden)), 'its notice gives way to the game');
      check(coins(snap) === handedOver, 'the waiting tab starts with the first tab\'s last save',
            `${handedOver} saved, ${coins(snap)} there`);
    }
  }
  await page.close();
  if (second) await second.close();

  // ---- 720x1280: the desktop's picture ----------------------------------------------
  const tall = { width: 720, height: 1280, deviceScaleFactor: 1 };
  page = await openPage(tall, '?mute');
  snap = await waitFor(page, 'the main menu at 720x1280', (s) => s.scene === 'MainMenuScene' && find(s, 'Playevent'), 60);
  await sleep(1500);
  await page.screenshot({ path: join(out, 'main-menu-720x1280.png') });
  await page.close();

  // A browser context of its own: a new saved game, like the desktop run's.
  const fresh = await browser.createBrowserContext();
  page = await openPage(tall, '?mute&seed=0&scene=GamePlayScene', fresh);
  snap = await waitFor(page, 'level play at 720x1280', (s) => s.scene === 'GamePlayScene' && s.frame >= 120, 60);
  if (snap) {
    const webShot = join(out, 'level-1-720x1280.png');
    await page.screenshot({ path: webShot });
    const desktop = JSON.parse(readFileSync(desktopDump, 'utf8'));
    const webTexts = new Map([...walk(snap.objects)].filter(([, o]) => o.text !== undefined && o.rect));
    const deskTexts = [...walk(desktop.objects)].filter(([, o]) => o.text !== undefined && o.rect && o.active);
    const moved = deskTexts.filter(([path, o]) => {
      const w = webTexts.get(path);
      return !w || w.rect.some((v, i) => Math.abs(v - o.rect[i]) > 2);
    }).map(([path]) => path);
    check(deskTexts.length > 5 && moved.length === 0, 'every HUD text sits in the desktop\'s rect',
          moved.length ? `moved: ${moved.join(', ')}` : `${deskTexts.length} texts`);
    // The two pictures, side by side in the page: a coarse grid of mean
    // colours, and the wheel's dark disc at the centre of both.
    const compare = await page.evaluate(async (a, b) => {
      const load = (src) => new Promise((done) => { const i = new Image(); i.onload = () => done(i); i.src = src; });
      const cells = (img) => {
        const c = document.createElement('canvas');
        c.width = 9; c.height = 16;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, 9, 16);
        return g.getImageData(0, 0, 9, 16).data;
      };
      const [x, y] = [cells(await load(a)), cells(await load(b))];
      let near = 0;
      for (let i = 0; i < x.length; i += 4) {
        const d = Math.abs(x[i] - y[i]) + Math.abs(x[i + 1] - y[i + 1]) + Math.abs(x[i + 2] - y[i + 2]);
        if (d < 60) near++;
      }
      const centre = (p) => { const i = (7 * 9 + 4) * 4; return p[i] + p[i + 1] + p[i + 2]; };
      return { near: near / (x.length / 4), centres: [centre(x), centre(y)] };
    }, 'data:image/png;base64,' + readFileSync(webShot).toString('base64'),
       'data:image/png;base64,' + readFileSync(desktopShot).toString('base64'));
    check(compare.near >= 0.85, 'the picture matches the desktop\'s', `${Math.round(compare.near * 100)}% of cells alike`);
    check(compare.centres.every((v) => v < 300), 'the wheel is at the centre of both', compare.centres.join(', '));
  }
  await fresh.close();
  // ---- A stored saved game the page cannot read ------------------------------------
  // It is left as it is (nothing is stored over it) and the player is told.
  const unreadable = await browser.createBrowserContext();
  const folder = '/home/web_user/.local/share/pinwheel';
  page = await unreadable.newPage();
  await page.goto(origin + 'pinwheel.js', { waitUntil: 'domcontentloaded' });  // a page of the game's origin
  await page.evaluate((folder) => new Promise((done, fail) => {
    const open = indexedDB.open(folder, 21);  // the storage's own layout
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const files = transaction.objectStore('FILE_DATA');
      const when = new Date(2026, 11, 24);
      files.put({ timestamp: when, mode: 0o100666, contents: new Uint8Array([1, 2, 3]) }, `${folder}/kept.bin`);
      files.put({ timestamp: when, mode: 0 }, `${folder}/neither-file-nor-folder`);
      transaction.oncomplete = () => { open.result.close(); done(); };
    };
  }), folder);
  await page.close();
  page = await openPage(phone, '?mute', unreadable);
  const noticeOf = (s) => [...walk(s.objects)].find(([path, o]) => path.endsWith('SaveNotice/Panel/Message') && o.active &&
                                                               /could not be read/.test(o.text ?? ''))?.[1];
  snap = await waitFor(page, 'the game starts after the unreadable saved game', (s) => s.scene === 'MainMenuScene', 60);
  if (snap) {
    await sleep(1500);  // the first launch's saves
    snap = await snapshot(page);
    check(noticeOf(snap), 'the game says the saved game could not be read');
    await page.screenshot({ path: join(out, 'save-notice-390x844.png') });
    const stored = await page.evaluate((folder) => new Promise((done) => {
      const open = indexedDB.open(folder);
      open.onsuccess = () => {
        const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { open.result.close(); done(keys.result.map((k) => k.slice(folder.length + 1)).sort()); };
      };
    }), folder);
    check(stored.join(' ') === 'kept.bin neither-file-nor-folder', 'the unreadable saved game is left as it is',
          `stored: ${stored.join(' ')}`);
  }
  await unreadable.close();

  check(errors.length === 0, 'no errors in the page', errors.slice(0, 3).join(' | '));
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
writeFileSync(join(out, 'result.txt'), `${passed} passed, ${failed} failed\n`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
