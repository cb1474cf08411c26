// The web page in Debian's headless Chromium: one case per run, named on the command line.
// Usage: node web_test.js SITE-FOLDER CASE [ARGS...]
//   first_board REFERENCE.rgb WIDTHxHEIGHT N   the N x N board equals the Linux program's client
//                                              area (raw RGB, 8 bits a channel), pixel for pixel
//   won_game LINUX-PROFILE NAME                a won 3 x 1 game with the typed name leaves the
//                                              text the Linux program wrote, byte for byte
//   move, board_size, touch, help, device_pixels, storage_refused, two_pages, release,
//   profile_exchange, lock_held, resize
//   screenshots FOLDER                         pictures at ratio 1 and 2 and on a phone
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('./harness');

const [site, caseName, ...args] = process.argv.slice(2);

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const caption = (page) => page.evaluate(() => document.title);
const waitCaption = (page, text) => page.waitForFunction((t) => document.title === t, { timeout: 30000, polling: 100 }, text);
const sixBySix = '[Pelmora]\nWidth=6\nHeight=6\n';

// The pixel where a cell's centre is, in CSS pixels of the page.
function cellCentre(l, col, row) {
  return { x: l.x + col * l.cell + Math.floor(l.cell / 2), y: h.kChrome + l.y + row * l.cell + Math.floor(l.cell / 2) };
}

function at(shot, x, y) {
  const i = 3 * (y * shot.width + x);
  return shot.rgb[i] << 16 | shot.rgb[i + 1] << 8 | shot.rgb[i + 2];
}

// The first column c of the top row whose cell differs from the next one: pressing c and then
// c + 1 is a move.
function moveColumn(shot, l, cols) {
  const centre = (c) => at(shot, l.x + c * l.cell + Math.floor(l.cell / 2), l.y + Math.floor(l.cell / 2));
  for (let c = 0; c + 1 < cols; ++c) if (centre(c) !== centre(c + 1)) return c;
  throw new Error('the top row is one colour; pick another clock');
}

function changedBox(a, b) {
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (at(a, x, y) === at(b, x, y)) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
  return right < 0 ? null : { left, top, right: right + 1, bottom: bottom + 1 };
}

async function openMenuItem(page, menuKey, itemKey) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(menuKey);
  await page.keyboard.up('Alt');
  await page.keyboard.press(itemKey);
  await h.settled(page);
}

const dialogOpen = (page) => page.evaluate(() => !!document.querySelector('.dialog:not([hidden])'));

async function typeInto(page, index, text) {
  await page.evaluate((i) => {
    const field = document.querySelectorAll('.dialog .edit')[i];
    field.focus();
    field.select();
  }, index);
  await page.keyboard.type(text);
  await h.settled(page);
}

const cases = {
  // The release's page as a player first meets it: no profile, the real clock; and its web app
  // manifest as Chromium reads it.
  async release(context, url) {
    const page = await h.open(context, url, { clock: false });
    check(await caption(page) === 'ペルモラ - (6x6) 0手', `the caption is ${await caption(page)}`);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    check(manifest.errors.length === 0 && /"icon-512.png"/.test(manifest.data),
      `the manifest: ${JSON.stringify(manifest.errors)}`);
    console.log(`release: the page shows "${await caption(page)}"`);
  },

  async first_board(context, url) {
    const [reference, size, n] = args;
    const [width, height] = size.split('x').map(Number);
    const linux = { width, height, rgb: fs.readFileSync(reference) };
    check(linux.rgb.length === width * height * 3, `the reference ${reference} is not ${size} RGB`);
    const page = await h.open(context, url, { width, height: height + h.kChrome, profile: `[Pelmora]\nWidth=${n}\nHeight=${n}\n` });
    check(await caption(page) === `ペルモラ - (${n}x${n}) 0手`, `the caption is ${await caption(page)}`);
    const web = await h.canvasPixels(page);
    check(web.width === width && web.height === height, `the canvas is ${web.width}x${web.height}, not ${size}`);
    let differing = 0;
    for (let i = 0; i < width * height; ++i) {
      if (web.rgb[3 * i] !== linux.rgb[3 * i] || web.rgb[3 * i + 1] !== linux.rgb[3 * i + 1] || web.rgb[3 * i + 2] !== linux.rgb[3 * i + 2]) ++differing;
    }
    console.log(`first_board ${n}x${n}: ${differing} of ${width * height} pixels differ from the Linux program's client area (${size})`);
    check(differing === 0, 'the boards differ');
  },

  // A move repaints its two cells, and only those reach the canvas.
  async move(context, url) {
    const page = await h.open(context, url, { profile: sixBySix });
    const before = await h.canvasPixels(page);
    const l = h.layout(before.width, before.height, 6, 6);
    const col = moveColumn(before, l, 6);
    await page.evaluate(() => { Page.recording = true; Page.presents.length = 0; });
    let p = cellCentre(l, col, 0);
    await page.mouse.click(p.x, p.y);
    p = cellCentre(l, col + 1, 0);
    await page.mouse.click(p.x, p.y);
    await waitCaption(page, 'ペルモラ - (6x6) 1手');
    await h.settled(page);
    const after = await h.canvasPixels(page);
    const box = changedBox(before, after);
    const cells = { left: l.x + col * l.cell, top: l.y, right: l.x + (col + 2) * l.cell, bottom: l.y + l.cell };
    check(box && box.left === cells.left && box.top === cells.top && box.right === cells.right && box.bottom === cells.bottom,
      `the move changed ${JSON.stringify(box)}, not the two cells ${JSON.stringify(cells)}`);
    const presents = await page.evaluate(() => Page.presents);
    check(presents.length > 0, 'nothing was presented');
    for (const [left, top, right, bottom] of presents) {
      check(left >= cells.left && top >= cells.top && right <= cells.right && bottom <= cells.bottom,
        `a present copied [${left}, ${top}, ${right}, ${bottom}] outside the two cells`);
    }
    console.log(`move: cells ${col} and ${col + 1} of the top row changed, ${presents.length} presents inside them`);
  },

  async board_size(context, url) {
    const page = await h.open(context, url, { profile: sixBySix });
    // 12 x 7 is taken, and starts that game.
    await openMenuItem(page, 'g', 'c');
    check(await dialogOpen(page), 'Alt+G, C opened no dialog');
    // 183 x 72 dialog units by the page font's measured metrics, centred over the frame.
    const box = await page.evaluate(() => {
      const client = document.querySelector('.dialog-client').getBoundingClientRect();
      const outer = document.querySelector('.dialog').getBoundingClientRect();
      return { w: client.width, h: client.height, left: outer.left, top: outer.top, ow: outer.width, oh: outer.height,
        font: Page.fontMetrics, vw: innerWidth, vh: innerHeight };
    });
    check(box.w === Math.floor(183 * box.font.average / 4) && box.h === Math.floor(72 * box.font.height / 8),
      `the dialog's client is ${box.w} x ${box.h} for a font of ${JSON.stringify(box.font)}`);
    check(Math.abs(box.left + box.ow / 2 - box.vw / 2) <= 1 && Math.abs(box.top + box.oh / 2 - box.vh / 2) <= 1,
      `the dialog is not centred: ${JSON.stringify(box)}`);
    // Modal: the board takes no press while the dialog runs.
    await page.mouse.click(20, h.kChrome + 200);
    await h.settled(page);
    check(await caption(page) === 'ペルモラ - (6x6) 0手' && await dialogOpen(page), 'a press reached the board under the dialog');
    await typeInto(page, 0, '12');
    await typeInto(page, 1, '7');
    await page.keyboard.press('Enter');
    await waitCaption(page, 'ペルモラ - (12x7) 0手');
    await h.settled(page);
    check(!await dialogOpen(page), 'the dialog stayed open after 12 x 7');
    // 4 x 5 is refused with a beep, the dialog still open.
    await openMenuItem(page, 'g', 'c');
    await typeInto(page, 0, '4');
    await typeInto(page, 1, '5');
    const beeps = await page.evaluate(() => Page.beeps);
    await page.keyboard.press('Enter');
    await h.settled(page);
    check(await dialogOpen(page), '4 x 5 closed the dialog');
    check(await page.evaluate(() => Page.beeps) === beeps + 1, '4 x 5 gave no beep');
    check(await caption(page) === 'ペルモラ - (12x7) 0手', `4 x 5 changed the caption to ${await caption(page)}`);
    // Esc leaves, changing nothing; Tab moved the focus on the way.
    await page.keyboard.press('Tab');
    await h.settled(page);
    await page.keyboard.press('Escape');
    await h.settled(page);
    check(!await dialogOpen(page), 'Esc did not close the dialog');
    check(await caption(page) === 'ペルモラ - (12x7) 0手', `Esc changed the caption to ${await caption(page)}`);
    const stored = await h.stored(page);
    check(/Width=12\nHeight=7\n/.test(stored), `the stored size is not 12 x 7:\n${stored}`);
    console.log('board_size: 12 x 7 taken, 4 x 5 refused with the dialog open, Esc changed nothing');
  },

  async touch(context, url) {
    const page = await h.open(context, url, { profile: sixBySix, touch: true, width: 390, height: 844 });
    const shot = await h.canvasPixels(page);
    const l = h.layout(shot.width, shot.height, 6, 6);
    const col = moveColumn(shot, l, 6);
    let p = cellCentre(l, col, 0);
    await page.touchscreen.tap(p.x, p.y);
    await new Promise((r) => setTimeout(r, 600)); // two taps this far apart are no double tap
    p = cellCentre(l, col + 1, 0);
    await page.touchscreen.tap(p.x, p.y);
    await waitCaption(page, 'ペルモラ - (6x6) 1手');
    // Two quick taps on one place are a double click.
    await page.evaluate(() => { Page.recording = true; Page.inputs.length = 0; });
    p = cellCentre(l, 0, 5);
    await page.touchscreen.tap(p.x, p.y);
    await page.touchscreen.tap(p.x + 3, p.y + 2);
    await h.settled(page);
    const inputs = await page.evaluate(() => Page.inputs.filter((m) => m !== 0x0200));
    check(JSON.stringify(inputs) === JSON.stringify([0x0201, 0x0202, 0x0203, 0x0202]),
      `a double tap posted ${inputs.map((m) => m.toString(16))}`);
    console.log('touch: two taps played a move, and a double tap is a double click');
  },

  async help(context, url) {
    const page = await h.open(context, url, { profile: sixBySix });
    await openMenuItem(page, 'h', 'h');
    await page.waitForFunction(() => Page.helpOpen() && document.querySelector('.help-document').contentDocument &&
      document.querySelector('.help-document').contentDocument.readyState === 'complete' &&
      document.querySelector('.help-document').contentDocument.body.textContent.length > 100, { timeout: 30000, polling: 100 });
    const title = await page.evaluate(() => document.querySelector('.help-title').textContent);
    await page.keyboard.press('Escape');
    check(!await page.evaluate(() => Page.helpOpen()), 'Esc did not close the help');
    // Opened again, with the focus inside the document, Esc closes it too.
    await openMenuItem(page, 'h', 'h');
    await page.waitForFunction(() => Page.helpOpen());
    await page.evaluate(() => document.querySelector('.help-document').contentWindow.focus());
    await page.keyboard.press('Escape');
    check(!await page.evaluate(() => Page.helpOpen()), 'Esc inside the document did not close the help');
    console.log(`help: "${title}" opened and Esc closed it`);
  },

  // At ratios 2 and 3 each surface pixel is an exact square of device pixels; at 1.5 every
  // device pixel still shows one surface pixel's colour, unblended.
  async device_pixels(context, url) {
    for (const dpr of [2, 3, 1.5]) {
      const page = await h.open(context, url, { profile: sixBySix, dpr, width: 320, height: 320 + h.kChrome });
      const surface = await h.canvasPixels(page);
      const png = await page.screenshot({ type: 'png', clip: { x: 0, y: h.kChrome, width: surface.width, height: surface.height } });
      const device = await decodePng(context, png);
      let wrong = 0;
      const colours = new Set();
      for (let y = 0; y < surface.height; ++y) for (let x = 0; x < surface.width; ++x) colours.add(at(surface, x, y));
      for (let y = 0; y < device.height; ++y) {
        for (let x = 0; x < device.width; ++x) {
          const d = at(device, x, y);
          if (Number.isInteger(dpr)) {
            if (d !== at(surface, Math.floor(x / dpr), Math.floor(y / dpr))) ++wrong;
          } else if (!colours.has(d)) {
            ++wrong;
          }
        }
      }
      console.log(`device_pixels at ${dpr}: ${device.width}x${device.height} device pixels, ${wrong} not on a surface pixel`);
      check(device.width === Math.round(surface.width * dpr), `the screenshot is ${device.width} wide`);
      check(wrong === 0, `at ratio ${dpr} ${wrong} device pixels are blended or misplaced`);
      await page.close();
    }
  },

  async storage_refused(context, url) {
    const page = await h.open(context, url, { refuseStorage: true });
    check(await caption(page) === 'ペルモラ - (6x6) 0手', `the caption is ${await caption(page)}`);
    // A size from the menu is stored nowhere, and the game goes on at that size.
    await openMenuItem(page, 'g', '9');
    await waitCaption(page, 'ペルモラ - (9x9) 0手');
    const shot = await h.canvasPixels(page);
    const l = h.layout(shot.width, shot.height, 9, 9);
    const col = moveColumn(shot, l, 9);
    for (const c of [col, col + 1]) {
      const p = cellCentre(l, c, 0);
      await page.mouse.click(p.x, p.y);
      await new Promise((r) => setTimeout(r, 600));
    }
    await waitCaption(page, 'ペルモラ - (9x9) 1手');
    console.log('storage_refused: the defaults, a new size and a move, with every storage call refused');
  },

  // A won 3 x 1 game: the record dialog takes a typed Japanese name, and the stored text is the
  // Linux program's byte for byte.
  async won_game(context, url) {
    const [linuxProfile, name] = args;
    const page = await h.open(context, url, { profile: '[Pelmora]\nWidth=3\nHeight=1\n' });
    await winThreeByOne(page, name);
    const stored = await h.stored(page);
    const linux = fs.readFileSync(linuxProfile);
    const web = Buffer.from(stored, 'utf8');
    console.log(`won_game: the stored profile is ${web.length} bytes, the Linux program's ${linux.length}:\n${stored}`);
    check(web.equals(linux), `the stored text differs from the Linux program's:\n${linux.toString('utf8')}`);
  },

  // Two pages of one origin finish a game at the same moment: both records are kept.
  async two_pages(context, url) {
    const a = await h.open(context, url, { profile: '[Pelmora]\nWidth=3\nHeight=1\n' });
    const b = await h.open(context, url, { profile: '[Pelmora]\nWidth=3\nHeight=1\n' });
    await winThreeByOne(a, '一郎', false);
    await winThreeByOne(b, '二郎', false);
    // Both OK presses at once.
    await Promise.all([a, b].map((page) => page.evaluate(() => document.querySelector('.dialog:not([hidden]) .push').click())));
    for (const page of [a, b]) await page.waitForFunction(() => /ハイスコア/.test((document.querySelector('.dialog:not([hidden]) .dialog-caption') || {}).textContent || ''), { timeout: 30000, polling: 100 });
    const stored = await h.stored(a);
    console.log(`two_pages: the stored profile:\n${stored}`);
    check(/Name\d=一郎/.test(stored) && /Name\d=二郎/.test(stored), 'a record was lost');
  },

  // The help's bar saves the stored text as a file and loads one back; a file that is not INI
  // text changes nothing and says why.
  async profile_exchange(context, url) {
    const start = '[Pelmora]\nWidth=3\nHeight=1\n';
    const page = await h.open(context, url, { profile: start });
    await page.evaluate(() => {
      window.saved = [];
      HTMLAnchorElement.prototype.click = function () { window.saved.push([this.download, this.href]); };
    });
    await openMenuItem(page, 'h', 'h');
    await page.evaluate(() => [...document.querySelectorAll('.help-bar button')].find((b) => /Save/.test(b.textContent)).click());
    await page.waitForFunction(() => window.saved.length > 0, { timeout: 30000, polling: 100 });
    const [name, text] = await page.evaluate(async () => [window.saved[0][0], await (await fetch(window.saved[0][1])).text()]);
    check(name === 'pelmora.ini' && text === start, `saved ${name}:\n${text}`);
    const folder = fs.mkdtempSync(path.join(require('os').tmpdir(), 'pelmora-exchange-'));
    const load = async (bytes) => {
      const file = path.join(folder, 'pelmora.ini');
      fs.writeFileSync(file, bytes);
      const input = await page.$('.help-bar input[type=file]');
      await input.uploadFile(file);
      await page.waitForFunction(() => document.querySelector('.help-status').textContent !== '', { timeout: 30000, polling: 100 });
      const said = await page.evaluate(() => document.querySelector('.help-status').textContent);
      await page.evaluate(() => { document.querySelector('.help-status').textContent = ''; });
      return [said, await h.stored(page)];
    };
    for (const [bytes, reason] of [[Buffer.from([0x5b, 0x83, 0x79, 0x5d, 0x0a]), 'UTF-8'], [Buffer.from('[Pelmora]\nWidth\n'), '2']]) {
      const [said, stored] = await load(bytes);
      check(said.includes(reason) && said.includes('Nothing was changed'), `a bad file was answered with: ${said}`);
      check(stored === start, `a bad file changed the stored text to:\n${stored}`);
    }
    const [said, stored] = await load(Buffer.from('[Pelmora]\r\nWidth=9\r\nHeight=9\r\n'));
    check(stored === '[Pelmora]\r\nWidth=9\r\nHeight=9\r\n', `the loaded text was stored as:\n${stored}\n(${said})`);
    fs.rmSync(folder, { recursive: true, force: true });
    await page.reload({ waitUntil: 'load' });
    await waitCaption(page, 'ペルモラ - (9x9) 0手');
    console.log('profile_exchange: saved the stored text, refused two bad files with their reasons, loaded a good one');
  },

  // Another page holds the profile's lock and never lets go: a size from the menu is stored
  // nowhere after the bounded wait (about 1.5 s), and the game goes on at that size.
  async lock_held(context, url) {
    const page = await h.open(context, url, { profile: sixBySix });
    const holder = await context.newPage();
    await holder.goto(`${url}pelmora.html`); // a page of the origin that is not the game
    await holder.evaluate(() => new Promise((held) => {
      navigator.locks.request('pelmora-profile:pelmora.ini', () => { held(); return new Promise(() => {}); });
    }));
    await page.bringToFront();
    const start = Date.now();
    await openMenuItem(page, 'g', '9');
    await waitCaption(page, 'ペルモラ - (9x9) 0手');
    const waited = Date.now() - start;
    const stored = await h.stored(page);
    console.log(`lock_held: the game went on after ${waited} ms; the stored text:\n${stored}`);
    check(stored === sixBySix, 'the size was stored although another page held the lock');
    check(waited >= 1000 && waited < 20000, `the wait took ${waited} ms, not about 1.5 s`);
  },

  // A change of the page's size is a size change of the window: the canvas follows and the
  // board is laid out anew, centred.
  async resize(context, url) {
    const page = await h.open(context, url, { profile: sixBySix });
    for (const [width, height] of [[800, 600], [390, 700], [1200, 500]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction((w, hh) => {
        const c = document.querySelector('canvas.client');
        return c.width === w && c.height === hh;
      }, { timeout: 30000, polling: 100 }, width, height - h.kChrome);
      await h.settled(page);
      const shot = await h.canvasPixels(page);
      const l = h.layout(shot.width, shot.height, 6, 6);
      const olive = 0x808000;
      check(at(shot, l.x - 1, l.y + 1) === olive && at(shot, l.x + 1, l.y + 1) !== olive &&
        at(shot, l.x + 6 * l.cell - 2, l.y + 6 * l.cell - 2) !== olive && at(shot, l.x + 6 * l.cell, l.y + 6 * l.cell) === olive,
      `at ${width} x ${height} the board is not laid out for ${shot.width} x ${shot.height}`);
    }
    check(await caption(page) === 'ペルモラ - (6x6) 0手', `the caption is ${await caption(page)}`);
    console.log('resize: the board followed three page sizes');
  },

  async screenshots(context, url) {
    const [folder] = args;
    fs.mkdirSync(folder, { recursive: true });
    const views = [['ratio1', { width: 640, height: 446, dpr: 1 }], ['ratio2', { width: 640, height: 446, dpr: 2 }],
      ['phone', { width: 390, height: 844, dpr: 3, touch: true }]];
    for (const [name, view] of views) {
      const page = await h.open(context, url, Object.assign({ profile: '[Pelmora]\nWidth=9\nHeight=9\n' }, view));
      await page.screenshot({ path: path.join(folder, `${name}.png`) });
      if (name === 'ratio1') {
        await openMenuItem(page, 'g', 'c');
        await page.screenshot({ path: path.join(folder, 'dialog.png') });
      }
      await page.close();
    }
    console.log(`screenshots: in ${folder}`);
  },
};

// Wins the 3 x 1 board of the frozen clock (its first two cells make the winning move) and
// types the name into the record dialog; `enter` presses Enter there too.
async function winThreeByOne(page, name, enter = true) {
  await page.bringToFront();
  const shot = await h.canvasPixels(page);
  const l = h.layout(shot.width, shot.height, 3, 1);
  for (const c of [0, 1]) {
    const p = cellCentre(l, c, 0);
    await page.mouse.click(p.x, p.y);
    await new Promise((r) => setTimeout(r, 600));
  }
  await page.waitForFunction(() => !!document.querySelector('.dialog:not([hidden]) .edit'), { timeout: 30000, polling: 100 });
  await page.evaluate(() => document.querySelector('.dialog:not([hidden]) .edit').focus());
  await page.keyboard.type(name);
  await h.settled(page);
  if (!enter) return;
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /ハイスコア/.test((document.querySelector('.dialog:not([hidden]) .dialog-caption') || {}).textContent || ''), { timeout: 30000, polling: 100 });
}

// A PNG decoded by the browser itself, into raw RGB.
async function decodePng(context, png) {
  const page = await context.newPage();
  const result = await page.evaluate(async (b64) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const c = canvas.getContext('2d');
    c.drawImage(image, 0, 0);
    const bytes = c.getImageData(0, 0, image.width, image.height).data;
    let s = '';
    for (let i = 0; i < bytes.length; i += 4) s += String.fromCharCode(bytes[i], bytes[i + 1], bytes[i + 2]);
    return { width: image.width, height: image.height, data: btoa(s) };
  }, Buffer.from(png).toString('base64'));
  await page.close();
  return { width: result.width, height: result.height, rgb: Buffer.from(result.data, 'base64') };
}

(async () => {
  check(cases[caseName], `no such case: ${caseName}`);
  const server = await h.serve(site);
  const browser = await h.launch();
  let status = 0;
  try {
    const context = await browser.createBrowserContext();
    await cases[caseName](context, server.url);
  } catch (e) {
    console.error(`${caseName}: ${e.message}`);
    status = 1;
  } finally {
    await browser.close();
    await server.close();
  }
  process.exit(status);
})();
