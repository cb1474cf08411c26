// The web tests' harness: serves the built page folder on a port of its own, starts Debian's
// Chromium headless with a fresh profile and opens the game in it, with the page's clock frozen
// and its storage filled, refused or left alone; and reads the canvas back as pixels.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// The clock the Linux program is run on (libfaketime, TZ=UTC): the game's seed is the low 16
// bits of its seconds.
const kFrozenClock = '2026-01-02 03:04:05';
const kFrozenMs = Date.UTC(2026, 0, 2, 3, 4, 5);
// The frame's title line and menu bar above the canvas (page.js).
const kChrome = 24 + 22;
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.ini': 'text/plain',
};

// A static server for one folder on 127.0.0.1: only the folder's own files, by their names.
function serve(folder) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// Debian's Chromium, headless, with a fresh profile folder that is removed at the end.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb', '--font-render-hinting=none', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    // Puppeteer's own defaults would add flags of its choice; these are the test's.
    ignoreDefaultArgs: true,
    pipe: true, dumpio: !!process.env.DUMPIO,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Puts the text in the page's profile store (IndexedDB, as page.js keeps it) from a page of
// the same origin that is not the game.
async function fillProfile(context, url, text) {
  const page = await context.newPage();
  await page.goto(`${url}pelmora.html`);
  await page.evaluate((t) => new Promise((resolve, reject) => {
    const request = indexedDB.open('pelmora', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('profiles');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('profiles', 'readwrite');
      transaction.objectStore('profiles').put(t, 'pelmora.ini');
      transaction.oncomplete = () => { db.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), text);
  await page.close();
}

// Opens the game: `profile` (text) is put in the page's storage first, `refuseStorage` makes
// every storage call throw as a private window's would, `clock` freezes Date at the frozen
// clock. Resolves once the caption shows a board.
async function open(context, url, options = {}) {
  if (options.profile !== undefined && !options.refuseStorage) await fillProfile(context, url, options.profile);
  const page = await context.newPage();
  const { width = 640, height = 400 + kChrome, dpr = 1, touch = false } = options;
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch, isMobile: touch });
  await page.evaluateOnNewDocument((o) => {
    if (o.clock) {
      const Real = Date;
      const frozen = o.frozenMs;
      // eslint-disable-next-line no-global-assign
      Date = class extends Real {
        constructor(...a) { super(...(a.length ? a : [frozen])); }
        static now() { return frozen; }
      };
    }
    if (o.refuseStorage) {
      for (const name of ['localStorage', 'indexedDB']) {
        Object.defineProperty(window, name, {
          get() { throw new DOMException('The storage is refused.', 'SecurityError'); },
        });
      }
    }
  }, { clock: options.clock !== false, frozenMs: kFrozenMs, refuseStorage: !!options.refuseStorage });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('error', (e) => console.error('page crashed:', e.message));
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') console.error('console:', m.text()); });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => /手$/.test(document.title), { timeout: 60000, polling: 100 });
  await settled(page);
  return page;
}

// The text the page's profile store holds now.
const stored = (page) => page.evaluate(() => Page.storeRead('pelmora.ini'));

// Waits until the game has handled everything queued and the page has drawn a frame.
async function settled(page) {
  await page.evaluate(() => new Promise((resolve) => {
    // A page in the background draws no frames.
    const drawn = () => (document.hidden ? setTimeout(resolve, 0) : requestAnimationFrame(() => setTimeout(resolve, 0)));
    const check = () => (Page.idle() ? drawn() : setTimeout(check, 10));
    check();
  }));
}

// The canvas's own pixels, 0xRRGGBB each.
async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.querySelector('canvas.client');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < bytes.length; i += 4) s += String.fromCharCode(bytes[i], bytes[i + 1], bytes[i + 2]);
    return { width: canvas.width, height: canvas.height, data: btoa(s) };
  });
  return { width, height, rgb: Buffer.from(data, 'base64') };
}

// The board's layout for a client size (the board view's rule), as the tests press cells.
function layout(clientWidth, clientHeight, cols, rows) {
  let cell = Math.min(Math.floor((clientWidth - 2) / cols), Math.floor((clientHeight - 2) / rows));
  if (cell < 3) cell = 3;
  return { cell, x: Math.floor((clientWidth - cols * cell + 1) / 2), y: Math.floor((clientHeight - rows * cell + 1) / 2) };
}

module.exports = { serve, launch, open, stored, settled, canvasPixels, layout, kChrome, kFrozenClock, kFrozenMs };
