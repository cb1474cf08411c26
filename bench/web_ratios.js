// The web page's figures in Debian's headless Chromium: the time from navigation to the first
// painted board against an empty page that draws one canvas (15 interleaved runs, medians),
// and a whole paint of a 99 x 99 board in a 2000 x 2000 canvas (as window_bench's
// BM_PaintWholeBoard times it in the core, given here in milliseconds as CORE_MS).
// Usage: node bench/web_ratios.js SITE-FOLDER [CORE_MS]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/web/harness');

const [site, coreMs] = process.argv.slice(2);
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

(async () => {
  // The site's files with the empty page beside them, so both come from one server.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-bench-'));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(folder, f));
  fs.writeFileSync(path.join(folder, 'empty.html'), '<!DOCTYPE html><title>empty</title><canvas width="640" height="400"></canvas>' +
    '<script>const c = document.querySelector("canvas").getContext("2d"); c.fillStyle = "#808000";' +
    'c.fillRect(0, 0, 640, 400); requestAnimationFrame(() => { window.painted = performance.now(); });</script>');
  const server = await h.serve(folder);
  const browser = await h.launch();
  const game = [], empty = [];
  try {
    for (let run = 0; run < 15; ++run) {
      for (const which of ['game', 'empty']) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 640, height: 446 });
        if (which === 'game') {
          await page.goto(server.url, { waitUntil: 'load' });
          await page.waitForFunction(() => typeof Page !== 'undefined' && Page.firstPresent > 0, { polling: 10 });
          // The board is on the screen at the next frame after its copy into the canvas.
          game.push(await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(performance.now())))));
        } else {
          await page.goto(`${server.url}empty.html`, { waitUntil: 'load' });
          await page.waitForFunction(() => window.painted > 0, { polling: 10 });
          empty.push(await page.evaluate(() => window.painted));
        }
        await context.close();
      }
    }
    const g = median(game), e = median(empty);
    console.log(`first painted board: median ${g.toFixed(1)} ms after navigation; empty page with one canvas ${e.toFixed(1)} ms; ratio ${(g / e).toFixed(2)}`);

    const context = await browser.createBrowserContext();
    const page = await h.open(context, server.url, { width: 2000, height: 2000 + h.kChrome, profile: '[Pelmora]\nWidth=99\nHeight=99\n' });
    const times = (present) => page.evaluate((shown) => {
      const out = [];
      Module._pelmora_bench_paint(5, shown); // warm
      for (let i = 0; i < 30; ++i) {
        const t = performance.now();
        Module._pelmora_bench_paint(10, shown);
        out.push((performance.now() - t) / 10);
      }
      return out;
    }, present);
    const p = median(await times(1));
    const drawing = median(await times(0));
    console.log(`whole 99 x 99 paint, 2000 x 2000: ${p.toFixed(2)} ms in the page (its copy into the canvas included)` +
      (coreMs ? `; the core on Linux ${coreMs} ms; ratio ${(p / Number(coreMs)).toFixed(2)}` : ''));
    console.log(`  of which the drawing in wasm ${drawing.toFixed(2)} ms` +
      (coreMs ? ` (ratio ${(drawing / Number(coreMs)).toFixed(2)})` : '') + `, the copy into the canvas ${(p - drawing).toFixed(2)} ms`);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e.message); process.exit(1); });
