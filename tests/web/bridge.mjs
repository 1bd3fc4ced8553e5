#!/usr/bin/env node
// Stands in for the game's binary under --control, so a program written for the desktop's control
// (the autopilot) plays the browser build unchanged: it serves build/web/site, opens the page with
// ?control=1 in headless Chromium and relays each command line of standard input to
// window.crustline.control(line), writing back the answer line. The game's own arguments are
// ignored: the page holds its data folder in the browser's storage, fresh for each bridge.
//   CRUSTLINE_SITE         the site folder (default: build/web/site beside this file's repository)
//   CRUSTLINE_BRIDGE_SAVE  a data folder whose prefs.json the page starts from
//   CRUSTLINE_BRIDGE_SHOT  a PNG of the page written when the session quits
//   CRUSTLINE_BRIDGE_SIZE  the page's size, WIDTHxHEIGHTxSCALE (default 360x640x1)
//   CRUSTLINE_BRIDGE_LOG   the page's log to standard error
//   CRUSTLINE_BRIDGE_ON_QUIT  a module whose default export is called with { page, control(line) }
//                          before the session quits (bench/web/measure.mjs takes its figures there)
//   CRUSTLINE_BRIDGE_DESKTOP  relay to this desktop binary (--offscreen) instead of the page, so the
//                          same hook measures the native game at the same moment; with
//                          CRUSTLINE_BRIDGE_SIZE it draws the page's pixels (W*SCALE x H*SCALE)
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, gameReady } from './browser.mjs';
import { DesktopGame } from './desktop.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const onQuit = process.env.CRUSTLINE_BRIDGE_ON_QUIT ? (await import(path.resolve(process.env.CRUSTLINE_BRIDGE_ON_QUIT))).default : null;

if (process.env.CRUSTLINE_BRIDGE_DESKTOP) {
  const save = process.env.CRUSTLINE_BRIDGE_SAVE;
  const dir = fs.mkdtempSync('/tmp/crustline-bridge-');
  for (const name of ['prefs.json', 'prefs.json.bak', 'settings.json']) {
    if (save && fs.existsSync(path.join(save, name))) fs.copyFileSync(path.join(save, name), path.join(dir, name));
  }
  const size = process.env.CRUSTLINE_BRIDGE_SIZE;
  const [w, h, k] = (size || '').split('x').map(Number);
  const sized = size ? ['--offscreen-size', `${w * (k || 1)}x${h * (k || 1)}`] : [];
  const game = new DesktopGame(process.env.CRUSTLINE_BRIDGE_DESKTOP, ['--data-dir', dir, ...sized]);
  for await (const line of readline.createInterface({ input: process.stdin, terminal: false })) {
    if (line.trim() === 'quit') {
      if (onQuit) await onQuit({ page: null, control: (l) => game.send(l) });
      await game.quit();
      process.stdout.write('{"ok":true}\n');
      break;
    }
    process.stdout.write(`${JSON.stringify(await game.send(line))}\n`);
  }
  process.exit(0);
}
const site = process.env.CRUSTLINE_SITE || path.resolve(here, '../../build/web/site');
const server = await serve(site);
const browser = await launch();
const log = [];
let page;
try {
  const [width, height, scale] = (process.env.CRUSTLINE_BRIDGE_SIZE || '360x640x1').split('x').map(Number);
  page = await openPage(browser, `${server.url}?control=1`, { width, height, scale, log });
  await gameReady(page);
  if (process.env.CRUSTLINE_BRIDGE_SAVE) {
    const files = {};
    for (const name of ['prefs.json', 'prefs.json.bak', 'settings.json']) {
      const file = path.join(process.env.CRUSTLINE_BRIDGE_SAVE, name);
      if (fs.existsSync(file)) files[name] = fs.readFileSync(file, 'utf8');
    }
    await page.evaluate(async (f) => {
      for (const [name, text] of Object.entries(f)) window.Module.FS.writeFile(`/data/${name}`, text);
      await window.crustline.flush();
    }, files);
    await page.reload({ waitUntil: 'load' });
    await gameReady(page);
  }
} catch (error) {
  process.stderr.write(`bridge: the page did not start: ${error.message}\n${log.join('\n')}\n`);
  await browser.close();
  await server.close();
  process.exit(1);
}
if (process.env.CRUSTLINE_BRIDGE_LOG) page.on('console', (message) => process.stderr.write(`page: ${message.text()}\n`));

const lines = readline.createInterface({ input: process.stdin, terminal: false });
for await (const line of lines) {
  if (line.trim() === 'quit') {
    if (process.env.CRUSTLINE_BRIDGE_SHOT) await page.screenshot({ path: process.env.CRUSTLINE_BRIDGE_SHOT });
    if (onQuit) {
      await onQuit({ page, control: async (l) => JSON.parse(await page.evaluate((c) => window.crustline.control(c), l)) });
    }
  }
  const answer = await page.evaluate((l) => window.crustline.control(l), line);
  process.stdout.write(`${answer}\n`);
  if (line.trim() === 'quit') break;
}
await browser.close();
await server.close();
