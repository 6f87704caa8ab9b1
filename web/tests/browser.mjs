// The page in headless Chromium (the machine's own, driven by playwright-core)
// as a phone: 390 x 844 CSS pixels at a pixel ratio of 3, touch only. Served
// from 127.0.0.1. Checks, in one player's order:
//   the page loads and its first frame shows the scene (not a blank canvas);
//   the home page follows the first start's guide;
//   a tap starts the run; a touch drag steers the ball both ways;
//   the gold a finished run stores is still there after a reload;
//   with the network cut, the game starts again from the service worker.
// Prints one line per check and "N passed, N failed"; exits 1 on any failure,
// also when the browser cannot be started (that is never a pass).
//   node web/tests/browser.mjs PAGE_DIR NATIVE_SPHAERA [--figures FILE.json]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../serve.mjs';
import { findChromium, launchOptions } from './chromium.mjs';

const [pageDir, nativeGame, ...rest] = process.argv.slice(2);
const figuresFile = rest[0] === '--figures' ? rest[1] : null;
if (!pageDir || !nativeGame) {
  console.error('usage: node web/tests/browser.mjs PAGE_DIR NATIVE_SPHAERA [--figures FILE.json]');
  process.exit(2);
}

const VIEW = { width: 390, height: 844 };
const BROWSER_LOCALE = 'de-DE';  // the phone's language list: German
const SMALL = { width: 180, height: 390 };
const DPR = 3;
// The game letterboxes a 9:16 play area: in a 390 x 844 view it is 390 wide,
// centred vertically.
const AREA_H = VIEW.width * 16 / 9;
const AREA_TOP = (VIEW.height - AREA_H) / 2;
const at = (u, v) => ({ x: u * VIEW.width, y: AREA_TOP + v * AREA_H });  // play-area fractions -> CSS px

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// Bounded waits: each polls until `cond` holds or `ms` have passed.
async function waitFor(page, fn, ms, arg) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await page.evaluate(fn, arg).catch(() => false)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

const events = page => page.evaluate(() => {
  try { return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }).trim().split('\n').filter(Boolean).map(JSON.parse); }
  catch { return []; }
});
async function waitEvent(page, name, mName, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if ((await events(page).catch(() => [])).some(e => e.event === name && e.params.some(p => p[0] === 'm_name' && p[1] === mName)))
      return true;
    await page.waitForTimeout(200);
  }
  return false;
}

// A first start shows the guide, whose start button waits nine seconds of
// game time for an ad (minutes at a software GL's frame rate). The guide is
// stored as seen when it shows, so a player who comes back gets the home
// page: wait for it, else come back (reload) once.
async function toHomePage(page) {
  if (await waitEvent(page, 'page_home', 'show', 3000)) return true;
  await page.waitForTimeout(1500);  // the settings' save after the guide was stored
  await page.reload();
  if (!await waitFor(page, () => window.Module && Module.framesDrawn > 0, 30000)) return false;
  return waitEvent(page, 'page_home', 'show', 20000);
}

// The settings as the desktop game reads them from the page's data folder.
async function storedPrefs(page) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const n of FS.readdir('/data')) {
      if (n === '.' || n === '..' || !n.startsWith('prefs.sqlite3')) continue;
      const bytes = FS.readFile('/data/' + n);
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      out[n] = btoa(s);
    }
    return out;
  });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sphaera-prefs-'));
  for (const [n, b64] of Object.entries(files)) fs.writeFileSync(path.join(dir, n), Buffer.from(b64, 'base64'));
  const out = execFileSync(nativeGame, ['--headless', '--quiet', '--frames', '0', '--data-dir', dir, '--dump-prefs'],
                           { encoding: 'utf8', timeout: 30000 });
  fs.rmSync(dir, { recursive: true, force: true });
  return JSON.parse(out.slice(out.indexOf('{')));
}

// Decodes a screenshot in a blank page and measures a region of it (CSS px):
// how many distinct colours (in 4-bit steps), the centre of the ball's
// pixels (bright and saturated, not the red of the road's kerbs) and the
// centre of the grey road's. The camera follows the ball sideways, so
// steering shows as the ball moving across the road.
async function measure(browserPage, png, region) {
  return browserPage.evaluate(async ({ b64, region, dpr }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const x0 = Math.round(region.x * dpr), y0 = Math.round(region.y * dpr);
    const w = Math.round(region.w * dpr), h = Math.round(region.h * dpr);
    const d = g.getImageData(x0, y0, w, h).data;
    const colours = new Set();
    let sumX = 0, n = 0, roadX = 0, roadN = 0;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gr = d[i + 1], b = d[i + 2];
      colours.add((r >> 4) << 8 | (gr >> 4) << 4 | (b >> 4));
      const hi = Math.max(r, gr, b), lo = Math.min(r, gr, b);
      const kerb = r > gr + 50 && r > b + 50 && gr < 150;
      if (hi > 160 && hi - lo > 90 && !kerb) { sumX += (i / 4) % w; n++; }
      if (hi > 50 && hi < 170 && hi - lo < 25) { roadX += (i / 4) % w; roadN++; }
    }
    return { colours: colours.size, ballX: n ? x0 / dpr + sumX / n / dpr : null, ballN: n,
             acrossRoad: n && roadN > 1000 ? (sumX / n - roadX / roadN) / dpr : null };
  }, { b64: png.toString('base64'), region, dpr: DPR });
}

// The centre (CSS px) of the green of a "Next" button in the lower half of a
// screenshot taken at a pixel ratio of 1, or null.
async function findGreenButton(browserPage, png) {
  return browserPage.evaluate(async b64 => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const y0 = Math.floor(img.height / 2);
    const d = g.getImageData(0, y0, img.width, img.height - y0).data;
    let sx = 0, sy = 0, n = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 1] > 150 && d[i] < 150 && d[i + 2] < 120 && d[i + 1] > d[i] + 40) {
        sx += (i / 4) % img.width; sy += Math.floor(i / 4 / img.width); n++;
      }
    }
    return n > 200 ? { x: sx / n, y: y0 + sy / n } : null;
  }, png.toString('base64'));
}

async function touchDrag(cdp, from, to, steps, holdMs) {
  const pt = p => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: pt(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: pt(p) });
    await new Promise(r => setTimeout(r, 16));
  }
  if (holdMs) await new Promise(r => setTimeout(r, holdMs));
}
const touchEnd = cdp => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

const executable = findChromium();
const offline = { on: false };
const { server, url } = await serve(pageDir, 0, offline);
const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'sphaera-chromium-'));
const userDir2 = fs.mkdtempSync(path.join(os.tmpdir(), 'sphaera-chromium-'));
let context;
const hardStop = setTimeout(() => { console.error('browser tests: gave up after 6 minutes'); process.exit(1); }, 360000);
try {
  try {
    context = await chromium.launchPersistentContext(userDir, {
      ...launchOptions(executable), viewport: VIEW, deviceScaleFactor: DPR, isMobile: true, hasTouch: true,
      locale: BROWSER_LOCALE,
    });
  } catch (err) {
    // An environment that cannot start the browser fails the run.
    check('the browser starts', false, String(err.message || err).split('\n')[0]);
    throw err;
  }
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const scratch = await context.newPage();
  await scratch.goto('about:blank');
  const area = { x: 0, y: AREA_TOP, w: VIEW.width, h: AREA_H };

  // 1. First frame.
  await page.goto(url + 'sphaera.html');
  const drawn = await waitFor(page, () => window.Module && Module.framesDrawn > 0, 30000);
  check('the page loads and draws its first frame', drawn, drawn ? '' : errors.join('; ') || 'no frame in 30 s');
  if (!drawn) throw new Error('no first frame');
  figures.firstFrameMs = Math.round(await page.evaluate(() => Module.firstFrameAt));
  await page.waitForTimeout(1500);
  const home = await page.screenshot();
  const homeM = await measure(scratch, home, area);
  check('the first frame holds the scene', homeM.colours > 100 && homeM.ballN > 500,
        `${homeM.colours} colours, ${homeM.ballN} pixels of the ball`);
  const canvasPixels = await page.evaluate(() => [canvas.width, canvas.height]);
  check('the canvas has the device pixels', canvasPixels[0] === VIEW.width * DPR && canvasPixels[1] === VIEW.height * DPR,
        canvasPixels.join(' x '));

  // The game speaks the browser's language when the page ships its catalogue, else English;
  // every analytics line names it.
  const shipped = await page.evaluate(() => { try { return FS.readdir('/locale'); } catch (e) { return []; } });
  const wanted = shipped.includes('de.mo') ? 'de' : 'en';
  await waitFor(page, () => { try { return FS.stat('/data/analytics.jsonl').size > 0; } catch (e) { return false; } }, 10000);
  const languages = [...new Set((await events(page)).map(e => (e.user || {}).language))];
  check("the game follows the browser's language", languages.length === 1 && languages[0] === wanted,
        `browser ${BROWSER_LOCALE}, catalogues ${shipped.filter(n => n.endsWith('.mo')).join(' ') || 'none'}; ` +
        `analytics say ${languages.join(', ') || 'nothing'}`);

  // 2. A tap starts the run.
  check('the home page shows (after the guide)', await toHomePage(page));
  await page.waitForTimeout(1000);
  const cdp = await context.newCDPSession(page);
  const centre = at(0.5, 0.55);
  await page.touchscreen.tap(centre.x, centre.y);
  check('a tap starts the run', await waitEvent(page, 'page_home', 'tap_play', 5000));

  // 3. A touch drag steers: the ball moves the way of the drag. Frames are
  // slow on a software GL at this size, so each drag is held until the ball
  // has moved (or 10 s have passed).
  const band = { x: 0, y: at(0, 0.62).y, w: VIEW.width, h: 0.2 * AREA_H };
  const ballX = async () => (await measure(scratch, await page.screenshot(), band)).acrossRoad;
  async function holdUntil(cond) {
    const end = Date.now() + 10000;
    let x = await ballX();
    while (!(x !== null && cond(x)) && Date.now() < end) {
      await page.waitForTimeout(500);  // frames run between the screenshots
      x = await ballX();
    }
    return x;
  }
  const start = await ballX();
  await touchDrag(cdp, centre, { x: centre.x + 120, y: centre.y }, 10, 0);
  const right = start === null ? null : await holdUntil(x => x > start + 20);
  await touchDrag(cdp, { x: centre.x + 120, y: centre.y }, { x: centre.x - 120, y: centre.y }, 20, 0);
  const left = right === null ? null : await holdUntil(x => x < right - 40);
  await touchEnd(cdp);
  const fmt = x => (x === null ? 'not found' : x.toFixed(0));
  check('a touch drag steers the ball', start !== null && right !== null && left !== null &&
        right > start + 20 && left < right - 40,
        `ball ${fmt(start)} px from the road's middle, after a drag right ${fmt(right)}, then left ${fmt(left)}`);

  // Frame rate while the run plays.
  const f0 = await page.evaluate(() => Module.framesDrawn);
  const t0 = Date.now();
  await page.waitForTimeout(4000);
  figures.fpsPhone = Math.round((await page.evaluate(() => Module.framesDrawn) - f0) * 10000 / (Date.now() - t0)) / 10;

  await context.close();
  context = null;

  // 4. A whole run, on a small phone (a software GL draws a 390 x 844 x 3
  // screen at a few frames a second, and game time slows with the frames):
  // the run ends by itself on its course; "Next" on the finish page pays
  // its gold, which a reload must find.
  context = await chromium.launchPersistentContext(userDir2, {
    ...launchOptions(executable), viewport: SMALL, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const small = context.pages()[0] || await context.newPage();
  small.on('pageerror', e => errors.push(e.message));
  await small.goto(url + 'sphaera.html');
  await waitFor(small, () => window.Module && Module.framesDrawn > 0, 30000);
  await toHomePage(small);
  await small.waitForTimeout(1500);
  const sat = (u, v) => ({ x: u * SMALL.width, y: (SMALL.height - SMALL.width * 16 / 9) / 2 + v * SMALL.width * 16 / 9 });
  await small.touchscreen.tap(sat(0.5, 0.55).x, sat(0.5, 0.55).y);
  const finished = await waitEvent(small, 'page_finish', 'show', 120000);
  check('the run reaches the finish page', finished);
  let gold = 0;
  if (finished) {
    const paid = async () => (await storedPrefs(small)).GOLD > 0;
    const smallScratch = await context.newPage();
    await smallScratch.goto('about:blank');
    await small.bringToFront();
    for (let i = 0; i < 20 && !(await paid()); i++) {
      await small.waitForTimeout(1000);
      const next = await findGreenButton(smallScratch, await small.screenshot());
      if (next) await small.touchscreen.tap(next.x, next.y);
    }
    gold = (await storedPrefs(small)).GOLD || 0;
    check('the finish page pays gold', gold > 0, `GOLD ${gold}`);
    await small.waitForTimeout(500);  // the save after the last write
    await small.reload();
    const again = await waitFor(small, () => window.Module && Module.framesDrawn > 0, 30000);
    const after = again ? await storedPrefs(small) : {};
    check('the gold is there after a reload', again && after.GOLD === gold, `GOLD ${after.GOLD} after, ${gold} before`);
  }

  // 5. Offline, from the service worker's cache.
  const ready = await small.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false);
  offline.on = true;
  await context.setOffline(true);
  await small.reload().catch(() => {});
  const offlineDrawn = ready && await waitFor(small, () => window.Module && Module.framesDrawn > 0, 30000);
  check('the game starts offline after one visit', offlineDrawn, ready ? '' : 'no service worker');
  if (offlineDrawn) {
    await small.waitForTimeout(1000);
    const offScratch = await context.newPage();
    await offScratch.goto('about:blank').catch(() => {});
    const m = await measure(offScratch, await small.screenshot(), { x: 0, y: 0, w: SMALL.width, h: SMALL.height });
    check('the offline start shows the scene', m.colours > 60, `${m.colours} colours`);
  }
  check('no error on the page', errors.length === 0, errors.join('; '));
} catch (err) {
  if (passed + failed === 0 || !String(err.message).startsWith('no first frame')) console.error(err);
  if (failed === 0) check('the browser run completes', false, String(err.message || err).split('\n')[0]);
} finally {
  clearTimeout(hardStop);
  if (context) await context.close().catch(() => {});
  server.close();
  for (const d of [userDir, userDir2]) fs.rmSync(d, { recursive: true, force: true });
}
if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 1) + '\n');
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
