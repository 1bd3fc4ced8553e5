#!/usr/bin/env node
// Figures of the browser build (a report, not a test): the download compressed, the time from
// navigation to the start panel, frame times in headless Chromium (SwiftShader: the CPU draws, so
// these say nothing of a phone's GPU) against the native offscreen game's at the same drawn size in
// the same run, and the heap. Needs scripts/web's site and the desktop release build.
//   node bench/web/figures.mjs [--busy-save DIR] [--sizes 360x640x2,720x1280x2] [--repetitions 3]
//     --busy-save DIR   a data folder whose prefs.json holds the busy stage; by default the one the
//                       benchmarks use (scripts/bench's busy_save: stage 7, every factory and helper)
// Frames are measured by bench/web/measure.mjs at the moment the autopilot has played to, in the
// page and in the desktop release game (--offscreen at the page's drawn pixels) over
// tests/web/bridge.mjs. The machine may be shared: page and native runs alternate within each
// repetition, the table gives medians, and the load before and after is printed.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import os from 'node:os';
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
const repetitions = Number(option('--repetitions', '3'));
// The benchmarks' busy stage, from scripts/bench itself so the two never drift apart.
function benchBusySave() {
  const dir = fs.mkdtempSync('/tmp/crustline-figures-busy-');
  const store = execFileSync('python3', ['-c', 'import importlib.machinery, json, sys; '
    + 'bench = importlib.machinery.SourceFileLoader("bench", sys.argv[1]).load_module(); '
    + 'print(json.dumps(bench.busy_save()))', path.join(root, 'scripts/bench')], { encoding: 'utf8' });
  fs.writeFileSync(path.join(dir, 'prefs.json'), JSON.stringify({ PermanentStore: store.trim() }));
  return dir;
}
const busySave = option('--busy-save', '') || benchBusySave();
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
  // The page plays its way to the moment small and is measured at its size: SwiftShader drawing
  // every frame of the way at 1440 x 2560 would take most of an hour on a loaded machine.
  if (!native) {
    env.CRUSTLINE_BRIDGE_SIZE = '90x160x1';
    env.CRUSTLINE_MEASURE_SIZE = size || '360x640x2';
  }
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
  // Closed now: a page left open plays on and draws every animation frame beside the measured ones.
  await context.close();

  const load = () => os.loadavg().map((x) => x.toFixed(1)).join(' ');
  const loadBefore = load();
  const scenes = [{ name: 'stage 1 (10 s in)', save: '', playSeconds: 10 },
    { name: 'busy stage (30 s on, past its kitchen)', save: busySave, playSeconds: 30 }];
  const median = (xs) => { const v = xs.filter(Number.isFinite).sort((a, b) => a - b); return v.length ? v[Math.floor(v.length / 2)] : NaN; };
  const runs = [];  // { scene, size, native, web } per repetition
  let heap = null;
  for (let r = 0; r < repetitions; ++r) {
    for (const scene of scenes) {
      for (const size of pageSizes) {
        const native = measured({ ...scene, size, desktop: true });
        const web = measured({ ...scene, size });
        heap = web.heapBytes;
        runs.push({ scene: scene.name, size, native, web });
        console.error(`figures: ${scene.name} ${size} run ${r + 1}: page ${web.gameFrameMs.toFixed(2)} ms (${web.drawn}), native ${native.gameFrameMs.toFixed(2)} ms`
          + ` (stage ${web.stageIndex}/${native.stageIndex}, helpers ${web.helpers}/${native.helpers}, kitchen ${web.kitchen}/${native.kitchen})`);
      }
    }
  }
  report.push('## Frames', '', `Medians of ${repetitions} runs; load average (1, 5, 15 min) ${loadBefore} before and ${load()} after, on ${os.cpus().length} cores.`, '',
    '| scene | page (CSS px, DPR) | drawn pixels | page game frame (ms) | of it the wasm (ms) | native offscreen frame (ms) | page / native | page frame clock median / 95th (ms) | runs page; native |',
    '|---|---|---|---|---|---|---|---|---|');
  for (const scene of scenes) {
    for (const size of pageSizes) {
      const [w, h, k] = size.split('x').map(Number);
      const these = runs.filter((x) => x.scene === scene.name && x.size === size);
      const page = median(these.map((x) => x.web.gameFrameMs));
      const native = median(these.map((x) => x.native.gameFrameMs));
      const wasm = median(these.map((x) => x.web.wasmFrameMs));
      const clock = median(these.map((x) => x.web.pageFrameMedianMs));
      const clock95 = median(these.map((x) => x.web.pageFrame95Ms));
      const each = `${these.map((x) => x.web.gameFrameMs.toFixed(1)).join(', ')}; ${these.map((x) => x.native.gameFrameMs.toFixed(1)).join(', ')}`;
      report.push(`| ${scene.name} | ${w} x ${h}, DPR ${k} | ${w * k} x ${h * k} | ${page.toFixed(2)} | ${wasm.toFixed(2)} | ${native.toFixed(2)} | ${(page / native).toFixed(2)} | ${Number.isFinite(clock) ? `${clock.toFixed(1)} / ${clock95.toFixed(1)}` : ''} | ${each} |`);
    }
  }
  report.push('', 'Game frame: one `step` under the control, drawing included (the page waits for the GPU process',
    'before and after; natively Mesa llvmpipe finishes the frame before), at the same drawn pixels (the desktop',
    'with --offscreen-size). The wasm: the page\'s frames with their drawing left queued. Frame clock: the page',
    'running one game frame each tick of requestAnimationFrame (60 Hz at most), drawn and composited by SwiftShader.', '');
  report.push('## Memory', '', `wasm heap ${(heap / MB).toFixed(1)} MB at the end of the last scene (goal 128 MB).`);
} finally {
  await browser.close();
  await server.close();
}
console.log(report.join('\n'));
