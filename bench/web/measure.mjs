// Frame figures of a game under the control, taken at the moment a session has reached: the bridge
// (tests/web/bridge.mjs) calls this before it quits, in the page or in the desktop game, and the
// figures go as one JSON line to the file CRUSTLINE_MEASURE_OUT.
import fs from 'node:fs';

const FRAMES = 120;
const SECONDS = Number(process.env.CRUSTLINE_MEASURE_SECONDS || 4);

export default async function measure({ page, control }) {
  await control('step 10');
  const figures = {};
  if (page) {
    // The game's frame in the page: the wasm's work and the GL calls it queues.
    figures.gameFrameMs = await page.evaluate((n) => {
      const t = performance.now();
      window.crustline.control(`step ${n}`);
      return (performance.now() - t) / n;
    }, FRAMES);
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
  figures.kitchen = !!state.makePizza;  // still in the stage's make-pizza, not on the field
  if (process.env.CRUSTLINE_MEASURE_OUT) fs.appendFileSync(process.env.CRUSTLINE_MEASURE_OUT, `${JSON.stringify(figures)}\n`);
}
