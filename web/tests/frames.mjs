// Time to the first frame and frames per second of a run, in headless
// Chromium on SwiftShader at 390 x 844 CSS pixels, for each pixel ratio given.
// Prints one JSON object. A measurement, never a pass or fail.
// With SPHAERA_SHOT=FILE.png the first ratio's home page is also saved there.
//   node web/tests/frames.mjs PAGE_DIR [DPR...]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../serve.mjs';
import { findChromium, launchOptions } from './chromium.mjs';

const [pageDir, ...ratios] = process.argv.slice(2);
const { server, url } = await serve(pageDir);
const out = {};
for (const dpr of (ratios.length ? ratios : ['1', '3']).map(Number)) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sphaera-chromium-'));
  const context = await chromium.launchPersistentContext(dir, {
    ...launchOptions(findChromium()), viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr,
    isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url + 'sphaera.html');
    for (let end = Date.now() + 60000; !(await page.evaluate(() => window.Module && Module.framesDrawn > 0));) {
      if (Date.now() > end) throw new Error('no first frame in 60 s');
      await page.waitForTimeout(50);
    }
    const firstFrameMs = Math.round(await page.evaluate(() => Module.firstFrameAt));
    await page.waitForTimeout(1500);
    if (process.env.SPHAERA_SHOT && !out.shot) {
      await page.screenshot({ path: process.env.SPHAERA_SHOT });
      out.shot = process.env.SPHAERA_SHOT;
    }
    await page.touchscreen.tap(195, 460);  // starts the run
    await page.waitForTimeout(1000);
    const f0 = await page.evaluate(() => Module.framesDrawn), t0 = Date.now();
    await page.waitForTimeout(5000);
    const fps = (await page.evaluate(() => Module.framesDrawn) - f0) * 1000 / (Date.now() - t0);
    out[`dpr${dpr}`] = { firstFrameMs, fps: Math.round(fps * 10) / 10 };
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
server.close();
console.log(JSON.stringify(out));
