// The browser build in headless Chromium (Debian's, WebGL 2 on SwiftShader), driven by real touch
// events and by the page's control, and held against the desktop build where they must agree.
//   CRUSTLINE_SITE       build/web/site (scripts/web)
//   CRUSTLINE_DESKTOP    the desktop release binary, for the comparisons (build/release/app/crustline)
//   CRUSTLINE_AUTOPILOT  the autopilot, which clears stage 1 over tests/web/bridge.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, gameReady, control } from './browser.mjs';
import { decodePng, comparePictures } from './png.mjs';
import { DesktopGame } from './desktop.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.CRUSTLINE_SITE || path.join(root, 'build/web/site');
const desktopBinary = process.env.CRUSTLINE_DESKTOP || path.join(root, 'build/release/app/crustline');
const autopilot = process.env.CRUSTLINE_AUTOPILOT || path.join(root, 'build/release/tools/autopilot/crustline_autopilot');

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Each test plays in a fresh browser profile, so saves and the one-game lock are its own.
async function freshContext() {
  return browser.createBrowserContext();
}

async function controlPage(context, size = { width: 270, height: 480, scale: 2 }) {
  const log = [];
  const page = await openPage(context, `${server.url}?control=1`, { ...size, log });
  await gameReady(page);
  return { page, log };
}

// The start panel's button, tapped through the control (viewport units, origin bottom left).
const START = ['step 30', 'down 0.5 0.2', 'step 1', 'up', 'step 30'];
// A scripted moment: start, then a drag up and to the right held for a second.
const WALK = [...START, 'down 0.5 0.4', 'step 1', 'move 0.62 0.55', 'step 60', 'up', 'step 20'];

async function playOnPage(page, lines) {
  const answers = [];
  for (const line of lines) answers.push(await control(page, line));
  return answers;
}
async function playOnDesktop(game, lines) {
  for (const line of lines) await game.send(line);
}
function tempDir() { return fs.mkdtempSync(path.join(os.tmpdir(), 'crustline-web-')); }

async function pageScreenshot(page, name) {
  const base64 = await page.evaluate((file) => {
    const answer = JSON.parse(window.crustline.control(`screenshot ${file}`));
    if (!answer.ok) return null;
    const bytes = window.Module.FS.readFile(file);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, `/tmp/${name}.png`);
  assert.ok(base64, 'the page wrote no screenshot');
  return decodePng(Buffer.from(base64, 'base64'));
}

// Fields that tell the platform, not the game: the window's size (a page's is the browser's).
function gameOnly(state) {
  const copy = structuredClone(state);
  delete copy.window;
  // The desktop's writer thread and the page's IndexedDB finish their write-backs on their own clocks.
  delete copy.saveWriteBack;
  // Each platform's own sound device: Web Audio in the page, whatever the machine has on the desktop
  // (none at all on a server). What the game asked to hear is the same: the music chosen stays.
  const music = copy.audio?.music;
  delete copy.audio;
  copy.audioMusic = music;
  delete copy.settings.windowWidth;
  delete copy.settings.windowHeight;
  return copy;
}

test('the page loads and shows the start panel', async () => {
  const context = await freshContext();
  const log = [];
  const page = await openPage(context, server.url, { width: 360, height: 640, scale: 2, log });
  const status = await gameReady(page);
  assert.equal(status.started, true);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  // The panel's cream card fills the middle of the screen; the grass shows around it.
  const shot = decodePng(await page.screenshot({ type: 'png' }));
  const at = (x, y) => Array.from(shot.rgba.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
  const card = at(Math.round(shot.width * 0.5), Math.round(shot.height * 0.5));
  assert.ok(card[0] > 230 && card[1] > 225 && card[2] > 200, `the middle is not the panel's card: ${card}`);
  const grass = at(Math.round(shot.width * 0.5), Math.round(shot.height * 0.97));
  assert.ok(grass[1] > grass[0] && grass[1] > grass[2], `the bottom is not the field: ${grass}`);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
  await context.close();

  const controlled = await freshContext();
  const { page: controlledPage } = await controlPage(controlled);
  await control(controlledPage, 'step 10');
  const state = await control(controlledPage, 'state');
  assert.equal(state.panels.gameStart, true);
  assert.equal(state.stageIndex, 0);
  await controlled.close();
});

test('the page speaks the browser\'s language and says plainly when WebGL 2 is missing', async () => {
  const context = await freshContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'ja-JP', 'en-US'] });
  });
  await page.goto(`${server.url}?control=1`, { waitUntil: 'load' });
  await gameReady(page);
  const state = await control(page, 'state');
  assert.equal(state.language, 'ja');
  await context.close();

  const bare = await freshContext();
  const old = await bare.newPage();
  await old.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await old.goto(server.url, { waitUntil: 'load' });
  const message = await old.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
  assert.match(message, /needs WebGL 2/);
  assert.equal(await old.evaluate(() => window.crustline.status().started), false);
  await bare.close();
});

test('a touch drag steers the baker as the same drag does on the desktop', async () => {
  const context = await freshContext();
  const { page } = await controlPage(context, { width: 360, height: 640, scale: 2 });
  await playOnPage(page, START);
  const before = (await control(page, 'state')).player.position;
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  // From (0.5, 0.4) to (0.62, 0.55) in viewport units (origin bottom left), in CSS pixels from the
  // top left of the 360 x 640 page.
  await touch('touchStart', 0.5 * 360, (1 - 0.4) * 640);
  await control(page, 'step 1');
  await touch('touchMove', 0.62 * 360, (1 - 0.55) * 640);
  await control(page, 'step 60');
  await touch('touchEnd');
  await control(page, 'step 1');
  const after = (await control(page, 'state')).player.position;
  await context.close();

  const game = new DesktopGame(desktopBinary, ['--data-dir', tempDir()]);
  await playOnDesktop(game, START);
  const desktopBefore = (await game.send('state')).player.position;
  await playOnDesktop(game, ['down 0.5 0.4', 'step 1', 'move 0.62 0.55', 'step 60', 'up', 'step 1']);
  const desktopAfter = (await game.send('state')).player.position;
  await game.quit();

  const web = [after[0] - before[0], after[2] - before[2]];
  const desktop = [desktopAfter[0] - desktopBefore[0], desktopAfter[2] - desktopBefore[2]];
  const length = (v) => Math.hypot(v[0], v[1]);
  assert.ok(length(desktop) > 1, `the desktop's drag hardly moved the baker: ${desktop}`);
  assert.ok(Math.abs(length(web) - length(desktop)) <= 0.03 * length(desktop),
    `distance: web ${length(web)}, desktop ${length(desktop)}`);
  const cos = (web[0] * desktop[0] + web[1] * desktop[1]) / (length(web) * length(desktop));
  assert.ok(cos > Math.cos((3 * Math.PI) / 180), `direction differs: web ${web}, desktop ${desktop}`);
});

test('the same commands give the same state document and picture as on the desktop', async (t) => {
  const context = await freshContext();
  const { page } = await controlPage(context);
  await playOnPage(page, WALK);
  const webState = await control(page, 'state');
  const webPicture = await pageScreenshot(page, 'walk');
  await context.close();

  const dir = tempDir();
  const game = new DesktopGame(desktopBinary, ['--data-dir', dir]);
  await playOnDesktop(game, WALK);
  const desktopState = await game.send('state');
  await game.send(`screenshot ${path.join(dir, 'walk.png')}`);
  await game.quit();
  const desktopPicture = decodePng(fs.readFileSync(path.join(dir, 'walk.png')));

  assert.deepEqual(gameOnly(webState), gameOnly(desktopState));
  // The software rasterizers differ in the last bit of a blend or an edge, nothing a player sees.
  const difference = comparePictures(webPicture, desktopPicture, 24);
  t.diagnostic(`pictures: ${JSON.stringify(difference)}`);
  assert.ok(difference.differingShare < 0.01 && difference.meanDifference < 1.5,
    `the pictures differ: ${JSON.stringify(difference)}`);
});

test('reloading the page continues from the save, which is written back to IndexedDB', async () => {
  const context = await freshContext();
  const { page } = await controlPage(context);
  await playOnPage(page, [...START, 'down 0.5 0.4', 'step 1', 'move 0.62 0.55', 'step 150', 'up', 'step 90']);
  const played = await control(page, 'state');
  await page.waitForFunction(() => {
    const saves = window.crustline.status().saves;
    return saves.writtenBack > 0 && !saves.pending;
  }, { timeout: 30000 });
  await page.reload({ waitUntil: 'load' });
  await gameReady(page);
  await control(page, 'step 1');
  const reloaded = await control(page, 'state');
  // The progress came back, with at most the last second of play (saves come once a second) lost.
  assert.deepEqual(reloaded.store, played.store);
  assert.ok(reloaded.playedSeconds >= played.playedSeconds - 1.05,
    `played ${played.playedSeconds} s, the reloaded game has ${reloaded.playedSeconds} s`);
  assert.ok(await page.evaluate(() => window.Module.FS.readdir('/data').includes('prefs.json')));
  await context.close();
});

test('a write-back that fails is shown once and retried, never counted as done', async () => {
  const context = await freshContext();
  const page = await context.newPage();
  await page.setViewport({ width: 270, height: 480, hasTouch: true, isMobile: true });
  // IndexedDB refuses writes while the page's switch is on, as a full quota does.
  await page.evaluateOnNewDocument(() => {
    window.failWrites = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.failWrites) throw new DOMException('the quota is exceeded', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  await page.goto(`${server.url}?control=1`, { waitUntil: 'load' });
  await gameReady(page);
  await playOnPage(page, START);
  await page.waitForFunction(() => !window.crustline.status().saves.pending, { timeout: 20000 });
  const settled = (await control(page, 'state')).saveWriteBack;
  assert.equal(settled.inProgress, false, JSON.stringify(settled));
  assert.ok(settled.finished > 0 && settled.lastFinishedSecondsAgo >= 0, JSON.stringify(settled));
  // A save made in a frame is in progress until IndexedDB has it (asked in the same task, before the
  // write-back can start).
  const justSaved = await page.evaluate(() => {
    window.crustline.control('step 70');
    return JSON.parse(window.crustline.control('state')).saveWriteBack;
  });
  assert.equal(justSaved.inProgress, true, JSON.stringify(justSaved));
  await page.waitForFunction(() => !window.crustline.status().saves.pending, { timeout: 20000 });
  const finishedBefore = (await control(page, 'state')).saveWriteBack.finished;
  assert.ok(finishedBefore > settled.finished, 'the write-back of that save did not count as finished');
  await page.evaluate(() => { window.failWrites = true; });
  await playOnPage(page, ['step 70']);  // a save a second
  await page.waitForFunction(() => window.crustline.status().saves.failures > 0, { timeout: 20000 });
  const failing = await page.evaluate(() => window.crustline.status().saves);
  assert.equal(failing.pending, true, 'a failed write-back counted as done');
  assert.ok(failing.writtenBack < failing.writes);
  // The state document tells it as the desktop's does: a failure waiting for its retry, nothing finished since.
  const failingState = (await control(page, 'state')).saveWriteBack;
  assert.equal(failingState.retryPending, true, JSON.stringify(failingState));
  assert.match(failingState.failure, /quota/);
  assert.equal(failingState.finished, finishedBefore, 'a failed write-back counted as finished');
  assert.match(await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent)), /cannot be stored/);
  // The retry, once storage takes writes again, writes everything back and the notice goes.
  await page.evaluate(() => { window.failWrites = false; });
  await page.waitForFunction(() => !window.crustline.status().saves.pending, { timeout: 20000 });
  const done = await page.evaluate(() => window.crustline.status().saves);
  assert.equal(done.failure, '');
  assert.equal(done.writtenBack, done.writes);
  assert.equal(await page.$eval('#notice', (e) => e.hidden), true);
  const doneState = (await control(page, 'state')).saveWriteBack;
  assert.deepEqual([doneState.inProgress, doneState.retryPending, doneState.failure], [false, false, ''], JSON.stringify(doneState));
  assert.ok(doneState.finished > finishedBefore, JSON.stringify(doneState));
  await context.close();
});

// The page's animation frames come from a clock the test holds: each tick is one animation frame at
// the time the test gives, so the count of game frames against ticks says what the cap did, however
// slowly a loaded machine draws them.
async function pageWithHeldFrames(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 180, height: 320, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(() => {
    const queue = [];
    window.requestAnimationFrame = (callback) => queue.push(callback);
    window.cancelAnimationFrame = () => {};
    window.animationFrame = (time) => { for (const callback of queue.splice(0)) callback(time); };
  });
  return page;
}
async function settleCap(page, cap) {
  await page.goto(`${server.url}?control=1`, { waitUntil: 'load' });
  await gameReady(page);
  await page.evaluate(async (c) => {
    window.Module.FS.writeFile('/data/settings.json', JSON.stringify({ frameRateCap: c }));
    await window.crustline.flush();
  }, cap);
  await page.reload({ waitUntil: 'load' });
  await gameReady(page);
  return (await control(page, 'state')).settings;
}

test('the frame-rate cap holds the page\'s frames by the animation frames\' clock; no cap follows the display', async () => {
  const context = await freshContext();
  const page = await pageWithHeldFrames(context);
  // [cap, ticks a second of the display, game frames expected from 120 ticks]
  const cases = [[30, 60, 60], [30, 120, 30], [60, 60, 120], [60, 144, 50], [0, 60, 120], [0, 144, 120]];
  for (const cap of [30, 60, 0]) {
    const stepped = await settleCap(page, cap);
    assert.equal(stepped.frameRateCap, cap);
    assert.equal(stepped.appliedFrameRateCap, 0, 'frames stepped by the control are held to no cap, as offscreen');
    await page.goto(server.url, { waitUntil: 'load' });
    await gameReady(page);
    const played = await page.evaluate(() => window.crustline.state().settings);
    assert.equal(played.appliedFrameRateCap, cap, 'the state document tells the cap in force');
    let clock = 1000;
    for (const [, rate, expected] of cases.filter(([c]) => c === cap)) {
      const frames = await page.evaluate((hz, from) => {
        const before = window.crustline.status().frames;
        for (let i = 0; i < 120; i++) window.animationFrame(from + (i * 1000) / hz);
        return window.crustline.status().frames - before;
      }, rate, clock);
      clock += 120000 / rate + 1000;
      assert.ok(Math.abs(frames - expected) <= 1, `cap ${cap} at ${rate} Hz: ${frames} game frames for 120 animation frames, not ${expected}`);
    }
  }
  await context.close();
});

test('a second tab of the game is refused with a message', async () => {
  const context = await freshContext();
  const { page } = await controlPage(context);
  const second = await openPage(context, server.url, { width: 360, height: 640 });
  await second.waitForFunction(() => window.crustline.refused === true, { timeout: 20000 });
  const message = await second.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
  assert.match(message, /already open in another tab/);
  assert.equal(await second.evaluate(() => window.crustline.status().started), false);
  // The first plays on.
  assert.equal((await control(page, 'step 1')).ok, true);
  await context.close();
});

test('a hidden page pauses the game and saves; a visible one resumes', async () => {
  const context = await freshContext();
  const { page } = await controlPage(context);
  await playOnPage(page, START);
  const setVisibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const writesBefore = (await page.evaluate(() => window.crustline.status())).saves.writes;
  await setVisibility(true);
  const start = (await control(page, 'step 1')).time;
  const paused = await control(page, 'step 30');
  assert.equal(paused.time, start, 'time passed while the page was hidden');
  await page.waitForFunction((n) => window.crustline.status().saves.writtenBack > n, { timeout: 20000 }, writesBefore);
  await setVisibility(false);
  await control(page, 'step 1');
  const resumed = await control(page, 'step 30');
  assert.ok(resumed.time > paused.time + 0.4, `the game did not go on: ${resumed.time}`);
  await context.close();
});

test('the autopilot clears stage 1 in the browser by pointer input alone', { timeout: 600000 }, async () => {
  const report = tempDir();
  const trace = path.join(report, 'trace.jsonl');
  await new Promise((resolve, reject) => {
    execFile(autopilot, ['--game', path.join(here, 'bridge.mjs'), '--seed', '1', '--play-seconds', '172',
      '--stage-limit', '400', '--report', report, '--trace', trace],
    { env: { ...process.env, CRUSTLINE_SITE: site }, timeout: 580000 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`the autopilot failed: ${error.message}\n${stdout}\n${stderr.slice(-3000)}`));
      else resolve();
    });
  });
  const stages = fs.readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line).stageIndex);
  assert.ok(Math.max(...stages) >= 1, `stage 1 was not cleared: stages ${[...new Set(stages)]}`);
});
