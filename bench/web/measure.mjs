// Frame figures of a game under the control, taken at the moment a session has reached: the bridge
// (tests/web/bridge.mjs) calls this before it quits, in the page or in the desktop game, and the
// figures go as one JSON line to the file CRUSTLINE_MEASURE_OUT.
import fs from 'node:fs';

const FRAMES = 120;
const SECONDS = Number(process.env.CRUSTLINE_MEASURE_SECONDS || 4);

export default async function measure({ page, control }) {
  // The session may have played on a small page (software drawing of the way there is what takes
  // the time); the figures are taken at the size asked for, WIDTHxHEIGHTxSCALE.
  if (page && process.env.CRUSTLINE_MEASURE_SIZE) {
    const [width, height, deviceScaleFactor] = process.env.CRUSTLINE_MEASURE_SIZE.split('x').map(Number);
    await page.setViewport({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  await control('step 10');
  const figures = {};
  if (page) {
    // The game's frame in the page: the wasm's work and the GL calls it queues.
    // The frames' commands go to the GPU process, which draws them behind the game: the wasm runs
    // ahead until the command buffer is full. Both ends wait for everything queued before (a pixel
    // read), so the figure is the page's whole frame, the drawing included, as natively.
    figures.gameFrameMs = await page.evaluate((n) => {
      const gl = window.Module.canvas.getContext('webgl2');
      const drained = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      drained();
      const t = performance.now();
      window.crustline.control(`step ${n}`);
      drained();
      return (performance.now() - t) / n;
    }, FRAMES);
    // The wasm's own share: the same frames with the drawing left queued (it runs ahead until the
    // command buffer fills, so a few frames only).
    figures.wasmFrameMs = await page.evaluate(() => {
      const gl = window.Module.canvas.getContext('webgl2');
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      const t = performance.now();
      window.crustline.control('step 5');
      return (performance.now() - t) / 5;
    });
    // One game frame a tick of the browser's frame clock, as the page's own loop runs them, drawn
    // and composited: the intervals between ticks. (0 seconds: not measured. On a loaded machine
    // the software rasterizer falls minutes behind the frames a session queued, and the first
    // ticks wait for all of them.)
    const intervals = SECONDS <= 0 ? [NaN] : await page.evaluate((s) => new Promise((resolve) => {
      const times = [];
      const tick = (t) => {
        window.crustline.control('step 1');
        times.push(t);
        if (t - times[0] < s * 1000) requestAnimationFrame(tick);
        else resolve(times.slice(2).map((x, i) => x - times[i + 1]));
      };
      requestAnimationFrame(tick);
    }), SECONDS);
    intervals.sort((a, b) => a - b);
    figures.pageFrameMedianMs = intervals[Math.floor(intervals.length / 2)];
    figures.pageFrame95Ms = intervals[Math.floor(intervals.length * 0.95)];
    figures.heapBytes = await page.evaluate(() => window.crustline.status().heapBytes);
  } else {
    const t = process.hrtime.bigint();
    await control(`step ${FRAMES}`);
    figures.gameFrameMs = Number(process.hrtime.bigint() - t) / 1e6 / FRAMES;
  }
  const state = await control('state');
  figures.stageIndex = state.stageIndex;
  figures.helpers = state.world.helpers.length;
  figures.customers = state.world.customers;
  if (page) figures.drawn = await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
  figures.kitchen = !!state.makePizza;  // still in the stage's make-pizza, not on the field
  if (process.env.CRUSTLINE_MEASURE_OUT) fs.appendFileSync(process.env.CRUSTLINE_MEASURE_OUT, `${JSON.stringify(figures)}\n`);
}
