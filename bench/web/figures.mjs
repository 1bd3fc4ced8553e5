#!/usr/bin/env node
// Figures of the browser build (a report, not a test): the download compressed, the time from
// navigation to the start panel, frame times in headless Chromium (SwiftShader: the CPU draws, so
// these say nothing of a phone's GPU) against the native offscreen game's in the same run, and the
// heap. Needs scripts/web's site and the desktop release build.
//   node bench/web/figures.mjs [--busy-save DIR] [--seconds S]
//     --busy-save DIR   a data folder whose prefs.json holds a late, busy stage (the autopilot's
//                       --data-dir after --play-seconds 3150), measured as the busy stage
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, gameReady, control } from '../../tests/web/browser.mjs';
import { DesktopGame } from '../../tests/web/desktop.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.CRUSTLINE_SITE || path.join(root, 'build/web/site');
const desktop = process.env.CRUSTLINE_DESKTOP || path.join(root, 'build/release/app/crustline');
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const busySave = option('--busy-save', '');
const seconds = Number(option('--seconds', '4'));
const MB = 1048576;
const median = (values) => { const v = [...values].sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };

function sizes() {
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    rows.push({ name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows;
}

// Loads a data folder's prefs.json (and its backup) into the page's IndexedDB, then reloads.
async function loadSave(page, dir) {
  const files = {};
  for (const name of ['prefs.json', 'prefs.json.bak', 'settings.json']) {
    if (fs.existsSync(path.join(dir, name))) files[name] = fs.readFileSync(path.join(dir, name), 'utf8');
  }
  await page.evaluate(async (f) => {
    for (const [name, text] of Object.entries(f)) window.Module.FS.writeFile(`/data/${name}`, text);
    await window.crustline.flush();
  }, files);
  await page.reload({ waitUntil: 'load' });
  await gameReady(page);
}

// Frame intervals of the page's own loop (requestAnimationFrame), after a second to settle.
async function pageFrames(page) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    const start = performance.now();
    const tick = (t) => {
      if (t - start > 1000) times.push(t);
      if (t - start < 1000 + s * 1000) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((x, i) => x - times[i]));
    };
    requestAnimationFrame(tick);
  }), seconds);
}

// The game's frame in the page under the control: the wasm's work and the GL calls it queues.
async function controlFrame(page, frames = 120) {
  await control(page, 'step 30');
  return page.evaluate((n) => {
    const t = performance.now();
    window.crustline.control(`step ${n}`);
    return (performance.now() - t) / n;
  }, frames);
}

async function nativeFrame(dataDir, frames = 120) {
  const game = new DesktopGame(desktop, dataDir ? ['--data-dir', dataDir] : ['--data-dir', fs.mkdtempSync('/tmp/crustline-bench-')]);
  await game.send('step 30');
  const t = process.hrtime.bigint();
  await game.send(`step ${frames}`);
  const ms = Number(process.hrtime.bigint() - t) / 1e6 / frames;
  await game.quit();
  return ms;
}

const server = await serve(site);
const browser = await launch();
const report = [];
try {
  const rows = sizes();
  const total = rows.reduce((a, r) => ({ raw: a.raw + r.raw, gzip: a.gzip + r.gzip, brotli: a.brotli + r.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  report.push('## Transfer (every file is needed before the start panel shows)', '', '| file | bytes | gzip | brotli |', '|---|---|---|---|');
  for (const r of [...rows, { name: 'all', ...total }]) report.push(`| ${r.name} | ${r.raw} | ${r.gzip} | ${r.brotli} |`);
  report.push('', `In all: ${(total.gzip / MB).toFixed(2)} MB gzip, ${(total.brotli / MB).toFixed(2)} MB brotli (goal 5 MB).`, '');

  const context = await browser.createBrowserContext();
  const page = await openPage(context, server.url, { width: 360, height: 640, scale: 2 });
  await gameReady(page);
  const startPanel = await page.evaluate(() => performance.now());
  report.push('## Time to the start panel', '', `${startPanel.toFixed(0)} ms from navigation to the first frame of the start panel (local server).`, '');

  report.push('## Frames', '', '| scene | page size (CSS px, DPR 2) | drawn pixels | page frame (median / 95th, ms) | game frame in the page (ms) | native offscreen 540 x 960 (ms) |', '|---|---|---|---|---|---|');
  const scenes = [{ name: 'stage 1, start', save: '' }];
  if (busySave) scenes.push({ name: 'busy stage (save of the autopilot)', save: busySave });
  for (const scene of scenes) {
    const native = await nativeFrame(scene.save ? fs.mkdtempSync('/tmp/crustline-bench-') : '', 120).catch(() => NaN);
    let nativeBusy = native;
    if (scene.save) {
      const copy = fs.mkdtempSync('/tmp/crustline-bench-');
      for (const f of fs.readdirSync(scene.save)) if (f.startsWith('prefs') || f === 'settings.json') fs.copyFileSync(path.join(scene.save, f), path.join(copy, f));
      nativeBusy = await nativeFrame(copy, 120);
    }
    for (const [w, h] of [[360, 640], [720, 1280]]) {
      const ctx = await browser.createBrowserContext();
      const p = await openPage(ctx, server.url, { width: w, height: h, scale: 2 });
      await gameReady(p);
      if (scene.save) await loadSave(p, scene.save);
      // Past the start panel: the field, as a player sees it.
      const cdp = await p.createCDPSession();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: w / 2, y: h * 0.8 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await new Promise((r) => setTimeout(r, 1000));
      const intervals = await pageFrames(p);
      const sorted = [...intervals].sort((a, b) => a - b);
      const ctl = await browser.createBrowserContext();
      const cp = await openPage(ctl, `${server.url}?control=1`, { width: w, height: h, scale: 2 });
      await gameReady(cp);
      if (scene.save) await loadSave(cp, scene.save);
      await control(cp, 'down 0.5 0.2'); await control(cp, 'step 1'); await control(cp, 'up');
      const gameFrame = await controlFrame(cp);
      report.push(`| ${scene.name} | ${w} x ${h} | ${w * 2} x ${h * 2} | ${median(intervals).toFixed(1)} / ${sorted[Math.floor(sorted.length * 0.95)].toFixed(1)} | ${gameFrame.toFixed(2)} | ${nativeBusy.toFixed(2)} (page/native ${(gameFrame / nativeBusy).toFixed(2)}) |`);
      await ctx.close();
      await ctl.close();
    }
  }
  report.push('', 'The page frame is the interval of the browser\'s frame clock (requestAnimationFrame, 60 Hz at most); the',
    'game frame is one `step` under ?control=1 (the wasm\'s work and its GL calls); the native frame is',
    'the release game\'s `step` under --offscreen --control (Mesa llvmpipe), measured in the same run.', '');

  // The heap after play: the busy save played on for a while, as the end of a whole game is.
  const heapContext = await browser.createBrowserContext();
  const hp = await openPage(heapContext, `${server.url}?control=1`, { width: 360, height: 640, scale: 1 });
  await gameReady(hp);
  if (busySave) await loadSave(hp, busySave);
  await control(hp, 'down 0.5 0.2'); await control(hp, 'step 1'); await control(hp, 'up');
  for (let i = 0; i < 30; ++i) await control(hp, 'step 120');
  const heap = (await hp.evaluate(() => window.crustline.status())).heapBytes;
  report.push('## Memory', '', `wasm heap ${(heap / MB).toFixed(1)} MB after ${busySave ? 'the busy save and ' : ''}one more minute of play (goal 128 MB).`);
  await context.close();
  await heapContext.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(report.join('\n'));
