// What the browser tests and the figures share: a static server for build/web/site on 127.0.0.1,
// Debian's Chromium headless through puppeteer-core (WebGL 2 on SwiftShader, the CPU), phone-sized
// pages with touch, and the page's control.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
};

// Serves `root` as any static host would; resolves to { url, close() }.
export function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.resolve(base, `.${name === '/' ? '/index.html' : name}`);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export function chromiumArgs() {
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs(),
    protocolTimeout: 300000,
  });
}

// A page at a phone's size (CSS pixels), touch on, with the game's log collected.
export async function openPage(browser, url, { width = 360, height = 640, scale = 2, log = [] } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits for the game to start (or to refuse or fail, which throws with the reason).
export async function gameReady(page, timeout = 120000) {
  return page.evaluate((ms) => Promise.race([
    window.crustline.ready,
    new Promise((_, reject) => setTimeout(() => reject(new Error('the game did not start in time')), ms)),
  ]), timeout);
}

// One control line; the answer parsed.
export async function control(page, line) {
  const answer = await page.evaluate((l) => window.crustline.control(l), line);
  try {
    return JSON.parse(answer);
  } catch (error) {
    throw new Error(`'${line}' was answered with '${answer}'`);
  }
}
