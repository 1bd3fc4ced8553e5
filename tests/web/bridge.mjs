#!/usr/bin/env node
// Stands in for the game's binary under --control, so a program written for the desktop's control
// (the autopilot) plays the browser build unchanged: it serves build/web/site, opens the page with
// ?control=1 in headless Chromium and relays each command line of standard input to
// window.crustline.control(line), writing back the answer line. The game's own arguments are
// ignored: the page holds its data folder in the browser's storage, fresh for each bridge.
//   CRUSTLINE_SITE   the site folder (default: build/web/site beside this file's repository)
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, gameReady } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.CRUSTLINE_SITE || path.resolve(here, '../../build/web/site');
const server = await serve(site);
const browser = await launch();
const log = [];
let page;
try {
  page = await openPage(browser, `${server.url}?control=1`, { width: 360, height: 640, scale: 1, log });
  await gameReady(page);
} catch (error) {
  process.stderr.write(`bridge: the page did not start: ${error.message}\n${log.join('\n')}\n`);
  await browser.close();
  await server.close();
  process.exit(1);
}
if (process.env.CRUSTLINE_BRIDGE_LOG) page.on('console', (message) => process.stderr.write(`page: ${message.text()}\n`));

const lines = readline.createInterface({ input: process.stdin, terminal: false });
for await (const line of lines) {
  const answer = await page.evaluate((l) => window.crustline.control(l), line);
  process.stdout.write(`${answer}\n`);
  if (line.trim() === 'quit') break;
}
await browser.close();
await server.close();
