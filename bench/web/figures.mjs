#!/usr/bin/env node
// Figures of the browser build (a report, not a test): the download compressed, the time from
// navigation to the start panel, frame times in headless Chromium (SwiftShader: the CPU draws, so
// these say nothing of a phone's GPU) against the native offscreen game's in the same run, and the
// heap. Needs scripts/web's site and the desktop release build.
//   node bench/web/figures.mjs [--busy-save DIR] [--sizes 360x640x2,720x1280x2]
//     --busy-save DIR   a data folder whose prefs.json holds a late, busy stage (the autopilot's
//                       --data-dir after --play-seconds 3600), played on by the autopilot for 40 s
//                       (through the stage's kitchen) and measured there as the busy stage
// Frames are measured by bench/web/measure.mjs at the moment the autopilot has played to, in the
// page and in the desktop release game (--offscreen, 540 x 960) over tests/web/bridge.mjs.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, gameReady } from '../../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.CRUSTLINE_SITE || path.join(root, 'build/web/site');
const desktop = process.env.CRUSTLINE_DESKTOP || path.join(root, 'build/release/app/crustline');
const autopilot = process.env.CRUSTLINE_AUTOPILOT || path.join(root, 'build/release/tools/autopilot/crustline_autopilot');
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const busySave = option('--busy-save', '');
// The page sizes, WIDTHxHEIGHTxSCALE; CRUSTLINE_MEASURE_SECONDS=0 leaves out the frame clock.
const pageSizes = option('--sizes', '360x640x2,720x1280x2').split(',');
const MB = 1048576;

function sizes() {
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    rows.push({ name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows;
}

// Plays a session to the moment to measure with the autopilot over the bridge (the page, or the
// desktop game with `desktop`), then takes bench/web/measure.mjs's figures there.
function measured({ save, playSeconds, size, desktop: native }) {
  const out = path.join(fs.mkdtempSync('/tmp/crustline-figures-'), 'figures.jsonl');
  const env = { ...process.env, CRUSTLINE_SITE: site, CRUSTLINE_BRIDGE_ON_QUIT: path.join(here, 'measure.mjs'),
    CRUSTLINE_MEASURE_OUT: out, CRUSTLINE_BRIDGE_SIZE: size || '360x640x2' };
  if (save) env.CRUSTLINE_BRIDGE_SAVE = save;
  if (native) env.CRUSTLINE_BRIDGE_DESKTOP = desktop;
  execFileSync(autopilot, ['--game', path.join(root, 'tests/web/bridge.mjs'), '--seed', '1', '--play-seconds',
    String(playSeconds), '--report', path.dirname(out)], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  return JSON.parse(fs.readFileSync(out, 'utf8').trim().split('\n').pop());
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

  report.push('## Frames', '', '| scene | where | drawn pixels | frame clock median / 95th (ms) | game frame (ms) | against native |', '|---|---|---|---|---|---|');
  const scenes = [{ name: 'stage 1 (20 s in)', save: '', playSeconds: 20 }];
  if (busySave) scenes.push({ name: 'busy stage (40 s on)', save: busySave, playSeconds: 40 });
  let heap = null;
  for (const scene of scenes) {
    const native = measured({ ...scene, desktop: true });
    report.push(`| ${scene.name} | desktop offscreen | 540 x 960 | | ${native.gameFrameMs.toFixed(2)} | 1 |`);
    for (const size of pageSizes) {
      const [w, h, k] = size.split('x').map(Number);
      const web = measured({ ...scene, size });
      heap = web.heapBytes;
      report.push(`| ${scene.name} | page ${w} x ${h}, DPR ${k} | ${w * k} x ${h * k} | ${!Number.isFinite(web.pageFrameMedianMs) ? '' : `${web.pageFrameMedianMs.toFixed(1)} / ${web.pageFrame95Ms.toFixed(1)}`} | ${web.gameFrameMs.toFixed(2)} | ${(web.gameFrameMs / native.gameFrameMs).toFixed(2)} |`);
    }
  }
  report.push('', 'Game frame: one `step` under the control (in the page the wasm\'s work and the WebGL calls it',
    'queues; natively the frame with Mesa llvmpipe finishing the one before). Frame clock: the page running',
    'one game frame each tick of requestAnimationFrame (60 Hz at most), drawn and composited by SwiftShader.', '');
  report.push('## Memory', '', `wasm heap ${(heap / MB).toFixed(1)} MB at the end of the last scene (goal 128 MB).`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(report.join('\n'));
