// The page's half of the browser backend, put ahead of pelmora.js: it makes the frame (title
// line, menu bar, canvas), the dialogs and the help overlay as page elements, copies the core's
// surface into the canvas, queues the user's actions for WaitForEvents, sounds the beep and
// keeps the profile's text in the page's IndexedDB under Web Locks.
/* eslint-env browser */

var Page = (function () {
  'use strict';

  // What the frame's parts measure, in CSS pixels; index.html's style sheet says the same.
  const kTitleHeight = 24;
  const kMenuHeight = 22;
  const kDialogBorder = 1;
  const kDialogCaption = 24;
  // The page's font: the family the dialogs were laid out for first, then the Japanese
  // sans-serif faces of the common systems.
  const kFont = '16px "VL Gothic", "Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", ' +
    '"Hiragino Kaku Gothic ProN", "Yu Gothic UI", Meiryo, sans-serif';

  // Message numbers and key-state flags of the platform header.
  const WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202;
  const WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205;
  const MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008;
  const VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;
  const MF_POPUP = 0x0010, MF_SEPARATOR = 0x0800;
  const WS_VISIBLE = 0x10000000, BS_DEFPUSHBUTTON = 0x0001;
  const SS_CENTER = 0x0001, SS_RIGHT = 0x0002, SS_ICON = 0x0003;
  // The queued actions' kinds, as backend.cpp reads them.
  const kInput = 1, kResize = 2, kCommand = 3, kClose = 4, kEdited = 5, kFocused = 6;
  const kClicked = 7, kKey = 8, kOuter = 9, kChar = 10;
  // Two presses this close in time and place are a double press.
  const kDoubleTime = 500;

  const queue = [];
  let waiter = null;
  let frame = null; // {hwnd, root, title, menubar, canvas, context, menus, told}
  const dialogs = new Map();
  let help = null;
  let lastPress = null;
  let audio = null;
  const releases = new Map(); // a held Web Lock's release, by name

  const page = {
    beeps: 0,      // counted, so the tests can see each beep
    firstPresent: 0, // when the first board reached the canvas, after the navigation's start
    presents: [],  // the rectangles copied into the canvas, kept while `recording` is set
    inputs: [],    // the mouse messages posted, kept while `recording` is set
    recording: false,
    eventText: '',
  };

  function post(kind, a, b, c, d, text) {
    if (page.recording && kind === kInput) page.inputs.push(b | 0);
    queue.push([kind, a | 0, b | 0, c | 0, d | 0, text || '']);
    if (waiter) {
      const w = waiter;
      waiter = null;
      w();
    }
  }

  page.nextEvent = function (fields) {
    const e = queue.shift();
    if (!e) return 0;
    for (let i = 0; i < 4; ++i) HEAP32[(fields >> 2) + i] = e[i + 1];
    page.eventText = e[5];
    return e[0];
  };

  // Whether the program waits for the user with nothing queued (the tests' settled state).
  page.idle = function () {
    return queue.length === 0 && waiter !== null;
  };

  page.wait = function () {
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => { waiter = resolve; });
  };

  function element(tag, className, parent) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (parent) parent.appendChild(e);
    return e;
  }

  // The text of a template with its mnemonic: "ゲーム(&G)" shows "ゲーム(G)" with the G
  // underlined, and G is the key. "&&" is one ampersand.
  function labelled(target, text) {
    let key = '';
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (c === '&' && i + 1 < text.length) {
        const next = text[++i];
        if (next === '&') {
          target.appendChild(document.createTextNode('&'));
        } else {
          if (!key) key = next.toLowerCase();
          const u = element('u', '', target);
          u.textContent = next;
        }
      } else {
        target.appendChild(document.createTextNode(c));
      }
    }
    return key;
  }

  // ---- Metrics ---------------------------------------------------------------------------

  function clientSize() {
    return [Math.max(0, window.innerWidth), Math.max(0, window.innerHeight - kTitleHeight - kMenuHeight)];
  }

  page.measure = function (out) {
    const context = document.createElement('canvas').getContext('2d');
    context.font = kFont;
    const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
    const m = context.measureText(letters);
    const average = Math.round(m.width / letters.length);
    const height = Math.round((m.fontBoundingBoxAscent || 13) + (m.fontBoundingBoxDescent || 3));
    const values = [window.innerWidth, window.innerHeight, kTitleHeight + kMenuHeight,
      kDialogBorder, kDialogBorder + kDialogCaption, average, height, 0];
    page.fontMetrics = { average: average, height: height };
    for (let i = 0; i < values.length; ++i) HEAP32[(out >> 2) + i] = values[i];
  };

  // ---- The frame -------------------------------------------------------------------------

  page.createFrame = function (hwnd, width, height) {
    const root = document.getElementById('pelmora') || document.body;
    root.textContent = '';
    const f = { hwnd: hwnd, root: root, menus: [], items: new Map(), open: null, told: [width, height] };
    f.title = element('div', 'title', root);
    f.menubar = element('div', 'menubar', root);
    f.menubar.setAttribute('role', 'menubar');
    f.canvas = element('canvas', 'client', root);
    f.canvas.width = width;
    f.canvas.height = height;
    f.canvas.setAttribute('role', 'img');
    f.context = f.canvas.getContext('2d', { alpha: false });
    frame = f;
    listenToCanvas(f);
  };

  page.menuItem = function (hwnd, parent, flags, id, text) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) return;
    const index = f.items.size + 1;
    if (parent === 0) {
      const top = element('button', 'menu', f.menubar);
      top.type = 'button';
      top.tabIndex = -1;
      top.setAttribute('aria-haspopup', 'true');
      const key = labelled(top, text);
      const list = element('div', 'popup', f.root);
      list.setAttribute('role', 'menu');
      list.hidden = true;
      const menu = { button: top, list: list, key: key, entries: [] };
      f.menus.push(menu);
      f.items.set(index, menu);
      top.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        if (f.open === menu) closeMenu(); else openMenu(menu);
      });
      return;
    }
    const menu = f.items.get(parent);
    if (!menu) return;
    f.items.set(index, null);
    if (flags & MF_SEPARATOR) {
      element('hr', '', menu.list);
      return;
    }
    const entry = element('button', 'item', menu.list);
    entry.type = 'button';
    entry.setAttribute('role', 'menuitem');
    const key = labelled(entry, text);
    const command = { element: entry, key: key, id: id };
    menu.entries.push(command);
    entry.addEventListener('click', () => {
      closeMenu();
      post(kCommand, hwnd, id);
    });
  };

  function openMenu(menu) {
    closeMenu();
    const f = frame;
    if (!f || dialogs.size) return;
    f.open = menu;
    menu.button.classList.add('open');
    const r = menu.button.getBoundingClientRect();
    menu.list.style.left = r.left + 'px';
    menu.list.style.top = r.bottom + 'px';
    menu.list.hidden = false;
    if (menu.entries.length) menu.entries[0].element.focus();
  }

  function closeMenu() {
    const f = frame;
    if (!f || !f.open) return;
    f.open.button.classList.remove('open');
    f.open.list.hidden = true;
    f.open = null;
  }

  // Alt+letter opens a menu by its mnemonic; inside an open menu a letter picks an item, the
  // arrows move, Enter picks and Esc closes.
  document.addEventListener('keydown', (e) => {
    const f = frame;
    if (!f || dialogs.size) return;
    if (help && !help.hidden) return;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    if (f.open) {
      const entries = f.open.entries;
      const at = entries.findIndex((c) => c.element === document.activeElement);
      if (e.key === 'Escape') {
        closeMenu();
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        const step = e.key === 'ArrowDown' ? 1 : entries.length - 1;
        entries[(at + step + entries.length) % entries.length].element.focus();
      } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
        const i = f.menus.indexOf(f.open);
        const step = e.key === 'ArrowRight' ? 1 : f.menus.length - 1;
        openMenu(f.menus[(i + step) % f.menus.length]);
      } else if (e.key === 'Enter' && at >= 0) {
        entries[at].element.click();
      } else {
        const command = entries.find((c) => c.key && c.key === key);
        if (!command) return;
        command.element.click();
      }
      e.preventDefault();
      return;
    }
    if (e.altKey && !e.ctrlKey && !e.metaKey) {
      const letter = e.code.startsWith('Key') ? e.code.slice(3).toLowerCase()
        : e.code.startsWith('Digit') ? e.code.slice(5) : key;
      const menu = f.menus.find((m) => m.key && m.key === letter);
      if (menu) {
        openMenu(menu);
        e.preventDefault();
      }
    }
  });
  document.addEventListener('pointerdown', (e) => {
    const f = frame;
    if (f && f.open && !f.open.list.contains(e.target) && !f.open.button.contains(e.target)) closeMenu();
  });

  page.frameIcon = function (pixels, width, height) {
    // The page's favicon is icon-32.png from the build; the frame's own icon stands in the
    // title line.
    const f = frame;
    if (!f) return;
    const icon = element('canvas', 'icon', null);
    icon.width = width;
    icon.height = height;
    putPixels(icon.getContext('2d'), pixels, width, 0, 0, width, height);
    f.title.appendChild(icon);
    f.caption = element('span', 'caption', f.title);
  };

  page.showFrame = function (hwnd, show, out) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) return;
    f.root.hidden = !show;
    const size = clientSize();
    const values = [window.innerWidth, window.innerHeight, size[0], size[1]];
    for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = values[i];
    f.told = size;
  };

  page.destroyFrame = function (hwnd) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) return;
    f.root.textContent = '';
    frame = null;
  };

  page.setCaption = function (hwnd, text) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) {
      const d = dialogs.get(hwnd);
      if (d) d.caption.textContent = text;
      return;
    }
    document.title = text;
    if (!f.caption) f.caption = element('span', 'caption', f.title);
    f.caption.textContent = text;
    f.canvas.setAttribute('aria-label', text);
  };

  page.move = function (hwnd, x, y) {
    const d = dialogs.get(hwnd);
    if (!d) return;
    d.box.style.left = x + 'px';
    d.box.style.top = y + 'px';
  };

  page.ended = function (result) {
    const root = document.getElementById('pelmora') || document.body;
    root.hidden = false;
    root.textContent = '';
    const line = element('p', 'ended', root);
    line.textContent = 'ゲームを終了しました。 / The game has ended. ';
    const again = element('a', '', line);
    again.href = location.pathname;
    again.textContent = 'もう一度 / Play again';
  };

  // ---- Painting --------------------------------------------------------------------------

  // The surface's pixels are 0x00RRGGBB; the canvas takes R, G, B, A bytes.
  function putPixels(context, pixels, stride, left, top, right, bottom) {
    const w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    const image = context.createImageData(w, h);
    const out = new Uint32Array(image.data.buffer);
    const from = HEAPU32;
    let o = 0;
    for (let y = top; y < bottom; ++y) {
      let i = (pixels >> 2) + y * stride + left;
      for (let x = 0; x < w; ++x, ++i) {
        const p = from[i];
        // Little-endian: the bytes R, G, B, A are the word A<<24 | B<<16 | G<<8 | R.
        out[o++] = 0xFF000000 | (p & 0xFF) << 16 | (p & 0xFF00) | (p >>> 16 & 0xFF);
      }
    }
    context.putImageData(image, left, top);
  }

  page.canvasSize = function (hwnd, width, height) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) return true;
    if (f.canvas.width === width && f.canvas.height === height) return true;
    f.canvas.width = width;
    f.canvas.height = height;
    return false;
  };

  page.present = function (hwnd, rgba, left, top, width, height) {
    const f = frame;
    if (!f || f.hwnd !== hwnd) return;
    if (page.recording) page.presents.push([left, top, left + width, top + height]);
    if (!page.firstPresent) page.firstPresent = performance.now();
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    f.context.putImageData(new ImageData(bytes, width, height), left, top);
  };

  // ---- Pointer input ---------------------------------------------------------------------

  function listenToCanvas(f) {
    const canvas = f.canvas;
    const point = (e) => {
      const r = canvas.getBoundingClientRect();
      const x = Math.floor(e.clientX - r.left), y = Math.floor(e.clientY - r.top);
      return (y & 0xFFFF) << 16 | (x & 0xFFFF);
    };
    const state = (e) => {
      let s = 0;
      if (e.buttons & 1) s |= MK_LBUTTON;
      if (e.buttons & 2) s |= MK_RBUTTON;
      if (e.shiftKey) s |= MK_SHIFT;
      if (e.ctrlKey) s |= MK_CONTROL;
      return s;
    };
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      closeMenu();
      if (e.button === 2) {
        post(kInput, f.hwnd, WM_RBUTTONDOWN, state(e), point(e));
        return;
      }
      if (e.button !== 0) return;
      // Touch and pen land less precisely than a mouse: a wider circle counts as the same place.
      const near = e.pointerType === 'mouse' ? 4 : 24;
      const now = e.timeStamp;
      const last = lastPress;
      const double = last && now - last.time < kDoubleTime &&
        Math.abs(e.clientX - last.x) <= near && Math.abs(e.clientY - last.y) <= near;
      lastPress = double ? null : { time: now, x: e.clientX, y: e.clientY };
      post(kInput, f.hwnd, double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, state(e), point(e));
    });
    canvas.addEventListener('pointerup', (e) => {
      if (e.button === 0) post(kInput, f.hwnd, WM_LBUTTONUP, state(e), point(e));
      if (e.button === 2) post(kInput, f.hwnd, WM_RBUTTONUP, state(e), point(e));
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerType === 'mouse') post(kInput, f.hwnd, WM_MOUSEMOVE, state(e), point(e));
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // A change of the page's size is a size change of the window.
  window.addEventListener('resize', () => {
    const f = frame;
    if (!f) return;
    const size = clientSize();
    post(kOuter, f.hwnd, window.innerWidth, window.innerHeight);
    if (size[0] === f.told[0] && size[1] === f.told[1]) return;
    f.told = size;
    post(kResize, f.hwnd, size[0], size[1]);
  });

  // ---- Dialogs ---------------------------------------------------------------------------

  page.createDialog = function (hwnd, owner, caption, width, height, left, top, closable) {
    const root = document.getElementById('pelmora') || document.body;
    const backdrop = element('div', 'backdrop', root);
    const box = element('div', 'dialog', backdrop);
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    box.tabIndex = -1; // holds the focus until the dialog manager gives it to a control
    box.hidden = true;
    box.style.left = left + 'px';
    box.style.top = top + 'px';
    const bar = element('div', 'dialog-caption', box);
    const title = element('span', '', bar);
    title.textContent = caption;
    const close = element('button', 'dialog-close', bar);
    close.type = 'button';
    close.tabIndex = -1;
    close.textContent = '×';
    close.setAttribute('aria-label', '閉じる');
    close.hidden = !closable;
    close.addEventListener('click', () => post(kClose, hwnd));
    const client = element('div', 'dialog-client', box);
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    const d = { hwnd: hwnd, backdrop: backdrop, box: box, caption: title, close: close,
      client: client, controls: [], focus: -1 };
    dialogs.set(hwnd, d);
    closeMenu();
    // Enter, Esc, Tab and Shift+Tab belong to the dialog manager, wherever the focus is.
    box.addEventListener('keydown', (e) => {
      if (e.isComposing || e.keyCode === 229) return; // the input method's own Enter
      let vk = 0;
      if (e.key === 'Enter') vk = VK_RETURN;
      else if (e.key === 'Escape') vk = VK_ESCAPE;
      else if (e.key === 'Tab') vk = VK_TAB;
      else {
        // A character that no edit field takes (any with Alt, any outside an edit field) goes
        // to the dialog manager, whose mnemonic rule decides what it presses.
        const inEdit = document.activeElement && document.activeElement.tagName === 'INPUT';
        if (e.key.length === 1 && (e.altKey || !inEdit)) {
          e.preventDefault();
          post(kChar, hwnd, e.key.codePointAt(0), e.altKey ? 1 : 0);
        }
        return;
      }
      e.preventDefault();
      e.stopPropagation();
      post(kKey, hwnd, vk, e.shiftKey ? 1 : 0);
    });
    box.addEventListener('focusin', (e) => {
      const i = d.controls.findIndex((c) => c && c.element === e.target);
      if (i < 0 || i === d.focus) return;
      d.focus = i;
      post(kFocused, hwnd, i);
    });
  };

  page.dialogControl = function (hwnd, index, kind, style, left, top, width, height, text) {
    const d = dialogs.get(hwnd);
    if (!d) return;
    let e;
    let key = '';
    if (kind === 0) { // a button
      e = element('button', 'push', d.client);
      e.type = 'button';
      key = labelled(e, text);
      if ((style & 0xF) === BS_DEFPUSHBUTTON) e.classList.add('default');
      e.addEventListener('click', () => {
        d.focus = index;
        post(kClicked, hwnd, index);
      });
    } else if (kind === 1) { // an edit field
      e = element('input', 'edit', d.client);
      e.type = 'text';
      e.value = text;
      e.spellcheck = false;
      e.autocomplete = 'off';
      e.addEventListener('input', () => post(kEdited, hwnd, index, 0, 0, e.value));
    } else { // a text or an icon
      e = element('div', 'static', d.client);
      const type = style & 0xF;
      if (type !== SS_ICON) {
        e.textContent = text.replace(/&(.)/g, '$1');
        e.style.textAlign = type === SS_CENTER ? 'center' : type === SS_RIGHT ? 'right' : 'left';
      }
    }
    e.style.left = left + 'px';
    e.style.top = top + 'px';
    e.style.width = width + 'px';
    e.style.height = height + 'px';
    e.hidden = !(style & WS_VISIBLE);
    if (e.tagName !== 'DIV') e.tabIndex = -1; // Tab is the core's: it moves the focus
    d.controls[index] = { element: e, key: key };
    // An edit field is named by the text before it, as a screen reader should read it.
    if (kind === 1) {
      const label = d.controls.slice(0, index).reverse().find((c) => c && c.element.className === 'static' && c.element.textContent);
      if (label) e.setAttribute('aria-label', label.element.textContent);
    }
  };

  page.dialogIcon = function (hwnd, index, pixels, width, height) {
    const d = dialogs.get(hwnd);
    const c = d && d.controls[index];
    if (!c) return;
    const icon = element('canvas', 'icon', c.element);
    icon.width = width;
    icon.height = height;
    putPixels(icon.getContext('2d'), pixels, width, 0, 0, width, height);
  };

  page.showDialog = function (hwnd) {
    const d = dialogs.get(hwnd);
    if (!d) return;
    d.box.hidden = false;
    // A control focused while the dialog was still hidden gets the focus now.
    const c = d.controls[d.focus];
    if (!c) {
      d.box.focus();
      return;
    }
    c.element.focus();
    if (d.selectAll && c.element.tagName === 'INPUT') c.element.select();
  };

  page.destroyDialog = function (hwnd) {
    const d = dialogs.get(hwnd);
    if (!d) return;
    d.backdrop.remove();
    dialogs.delete(hwnd);
    if (frame && !dialogs.size) frame.canvas.focus && document.activeElement && document.activeElement.blur();
  };

  page.controlText = function (hwnd, index, text) {
    const d = dialogs.get(hwnd);
    const c = d && d.controls[index];
    if (!c) return;
    if (c.element.tagName === 'INPUT') c.element.value = text;
    else if (c.element.tagName === 'BUTTON') { c.element.textContent = ''; c.key = labelled(c.element, text); }
    else if (!c.element.querySelector('canvas')) c.element.textContent = text;
  };

  page.controlFocus = function (hwnd, index, selectAll) {
    const d = dialogs.get(hwnd);
    const c = d && d.controls[index];
    if (!c) return;
    d.focus = index;
    d.selectAll = !!selectAll;
    c.element.focus();
    if (selectAll && c.element.tagName === 'INPUT') c.element.select();
  };

  page.dialogClosable = function (hwnd, closable) {
    const d = dialogs.get(hwnd);
    if (d) d.close.hidden = !closable;
  };

  // ---- The bell --------------------------------------------------------------------------

  // A short, quiet tone; a page that may not play sound yet (no user action so far) stays
  // silent, and the beep is still counted.
  page.beep = function () {
    page.beeps++;
    try {
      if (!audio) audio = new (window.AudioContext || window.webkitAudioContext)();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 880;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) {
      // No audio on this page.
    }
  };

  // ---- Help ------------------------------------------------------------------------------

  function makeHelp() {
    const root = document.body;
    const h = element('div', 'help', root);
    h.hidden = true;
    h.setAttribute('role', 'dialog');
    const bar = element('div', 'help-bar', h);
    h.heading = element('span', 'help-title', bar);
    const exportButton = element('button', '', bar);
    exportButton.type = 'button';
    exportButton.textContent = '記録を保存 / Save records';
    exportButton.addEventListener('click', exportProfile);
    const importButton = element('button', '', bar);
    importButton.type = 'button';
    importButton.textContent = '記録を読み込む / Load records';
    const file = element('input', '', bar);
    file.type = 'file';
    file.accept = '.ini,text/plain';
    file.hidden = true;
    importButton.addEventListener('click', () => file.click());
    file.addEventListener('change', () => {
      if (file.files.length) importProfile(file.files[0]);
      file.value = '';
    });
    const close = element('button', 'help-close', bar);
    close.type = 'button';
    close.textContent = '閉じる';
    close.addEventListener('click', page.closeHelp);
    h.status = element('div', 'help-status', h);
    h.frame = element('iframe', 'help-document', h);
    h.message = element('pre', 'help-message', h);
    h.addEventListener('keydown', onHelpKey);
    h.frame.addEventListener('load', () => {
      try {
        h.frame.contentWindow.addEventListener('keydown', onHelpKey);
        const title = h.frame.contentDocument.title;
        if (title) h.heading.textContent = title;
      } catch (e) {
        // A document of another origin keeps its keys.
      }
    });
    return h;
  }

  function onHelpKey(e) {
    if (e.key === 'Escape') {
      e.preventDefault();
      page.closeHelp();
    }
  }

  page.showHelp = function (documentName, message, title) {
    if (!help) help = makeHelp();
    help.heading.textContent = title;
    help.status.textContent = '';
    if (documentName) {
      help.message.hidden = true;
      help.frame.hidden = false;
      if (help.frame.getAttribute('src') !== documentName) help.frame.setAttribute('src', documentName);
      else if (help.frame.contentDocument && help.frame.contentDocument.title) help.heading.textContent = help.frame.contentDocument.title;
    } else {
      help.frame.hidden = true;
      help.message.hidden = false;
      help.message.textContent = message;
    }
    help.hidden = false;
    help.querySelector('.help-close').focus();
  };

  page.closeHelp = function () {
    if (!help || help.hidden) return;
    help.hidden = true;
    if (document.activeElement) document.activeElement.blur();
  };

  page.helpOpen = function () {
    return !!help && !help.hidden;
  };

  // ---- The profile's storage -------------------------------------------------------------

  // The profile's text is one record per profile file in the page's IndexedDB, keyed by the
  // file's name. Not localStorage: a tab reads it from a copy of its own, which another tab's
  // write reaches some time after that tab let go of the lock, so two tabs finishing a game at
  // once could each store a table without the other's record. A read in IndexedDB comes from
  // the one store, after every write that finished before it. The storage may be missing or
  // refuse every call (private windows, blocked cookies, a full quota): reads then find
  // nothing and writes fail.
  let database = null;
  function profiles() {
    if (!database) {
      database = new Promise((resolve) => {
        try {
          const request = indexedDB.open('pelmora', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('profiles');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => resolve(null);
          request.onblocked = () => resolve(null);
        } catch (e) {
          resolve(null);
        }
      });
    }
    return database;
  }

  // The text of the key, or null for no key or no storage.
  page.storeRead = async function (key) {
    const db = await profiles();
    if (!db) return null;
    return new Promise((resolve) => {
      try {
        const request = db.transaction('profiles', 'readonly').objectStore('profiles').get(key);
        request.onsuccess = () => resolve(typeof request.result === 'string' ? request.result : null);
        request.onerror = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    });
  };

  // True once the text is stored for good (the transaction completed).
  page.storeWrite = async function (key, text) {
    const db = await profiles();
    if (!db) return false;
    return new Promise((resolve) => {
      try {
        const transaction = db.transaction('profiles', 'readwrite');
        transaction.objectStore('profiles').put(text, key);
        transaction.oncomplete = () => resolve(true);
        transaction.onerror = () => resolve(false);
        transaction.onabort = () => resolve(false);
      } catch (e) {
        resolve(false);
      }
    });
  };

  page.lockAcquire = function (name, milliseconds) {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(2);
    if (milliseconds <= 0) {
      return new Promise((resolve) => {
        navigator.locks.request(name, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(0);
            return undefined;
          }
          resolve(1);
          return new Promise((release) => { releases.set(name, release); });
        }).catch(() => resolve(0));
      });
    }
    return new Promise((resolve) => {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), milliseconds);
      navigator.locks.request(name, { signal: controller.signal }, () => {
        clearTimeout(timer);
        resolve(1);
        return new Promise((release) => { releases.set(name, release); });
      }).catch(() => resolve(0));
    });
  };

  page.lockRelease = function (name) {
    const release = releases.get(name);
    releases.delete(name);
    if (release) release();
  };

  const kProfileKey = 'pelmora.ini';

  async function exportProfile() {
    const text = await page.storeRead(kProfileKey);
    if (text === null) {
      help.status.textContent = '保存する記録がまだありません。 / There are no records to save yet.';
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = kProfileKey;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // What a profile file may hold: UTF-8 lines, each blank, a comment, a [section] or a
  // key=value line. Returns the reason when the text is not such a file.
  page.profileProblem = function (bytes) {
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      return 'UTF-8 のテキストではありません。 / It is not UTF-8 text.';
    }
    if (text.indexOf('\0') >= 0) return 'NUL 文字を含みます。 / It holds NUL characters.';
    const lines = text.split(/\r?\n/);
    for (let i = 0; i < lines.length; ++i) {
      const line = lines[i].replace(/^[ \t]+/, '');
      if (line === '' || line[0] === ';' || /^\[[^\]]*\]/.test(line) || /^[^=\[;][^=]*=/.test(line)) continue;
      return (i + 1) + ' 行目が INI の行ではありません。 / Line ' + (i + 1) + ' is not an INI line.';
    }
    return '';
  };

  function importProfile(file) {
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      const problem = bytes.length > 65536 ? '大きすぎます。 / It is too large.' : page.profileProblem(bytes);
      if (problem) {
        help.status.textContent = '読み込めませんでした: ' + problem + ' / Nothing was changed.';
        return;
      }
      const text = new TextDecoder('utf-8').decode(bytes);
      return page.lockAcquire('pelmora-profile:' + kProfileKey, 1500).then(async (held) => {
        const stored = held && await page.storeWrite(kProfileKey, text);
        page.lockRelease('pelmora-profile:' + kProfileKey);
        help.status.textContent = stored ? '記録を読み込みました。ページを再読み込みすると使われます。 / ' +
          'The records were loaded; reload the page to play with them.'
          : '保存できませんでした。 / The page\'s storage refused it.';
      });
    });
  }

  // ---- The test drivers (platform/web/tests/drivers.cpp) --------------------------------

  // A person's actions as the DOM events the page's own listeners take.
  page.drive = {
    pointer(hwnd, button, x, y, twice) {
      const f = frame;
      if (!f || f.hwnd !== hwnd) return;
      const r = f.canvas.getBoundingClientRect();
      const at = { clientX: r.left + x + 0.5, clientY: r.top + y + 0.5, button, buttons: button === 2 ? 2 : 1,
        pointerType: 'mouse', bubbles: true, cancelable: true };
      // Each press of the drivers is a press of its own unless it is the second of a double.
      lastPress = null;
      for (let i = 0; i < (twice ? 2 : 1); ++i) {
        f.canvas.dispatchEvent(new PointerEvent('pointerdown', at));
        f.canvas.dispatchEvent(new PointerEvent('pointerup', Object.assign({}, at, { buttons: 0 })));
      }
      lastPress = null;
    },
    menu(hwnd, id) {
      const f = frame;
      if (!f || f.hwnd !== hwnd) return;
      for (const menu of f.menus) {
        const command = menu.entries.find((c) => c.id === id);
        if (command) command.element.click();
      }
    },
    type(dialog, index, text) {
      const c = dialogs.get(dialog) && dialogs.get(dialog).controls[index];
      if (!c || c.element.tagName !== 'INPUT') return;
      c.element.value = text;
      c.element.dispatchEvent(new Event('input', { bubbles: true }));
    },
    click(dialog, index) {
      const c = dialogs.get(dialog) && dialogs.get(dialog).controls[index];
      if (c) c.element.click();
    },
    key(dialog, vk, shift) {
      const d = dialogs.get(dialog);
      if (!d) return;
      const key = vk === VK_RETURN ? 'Enter' : vk === VK_ESCAPE ? 'Escape' : vk === VK_TAB ? 'Tab' : '';
      const target = document.activeElement && d.box.contains(document.activeElement) ? document.activeElement : d.box;
      target.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey: !!shift, bubbles: true, cancelable: true }));
    },
    letter(dialog, letter, alt) {
      const d = dialogs.get(dialog);
      if (!d) return;
      const target = document.activeElement && d.box.contains(document.activeElement) ? document.activeElement : d.box;
      target.dispatchEvent(new KeyboardEvent('keydown', { key: letter, altKey: !!alt, bubbles: true, cancelable: true }));
    },
    focus(dialog, index) {
      const c = dialogs.get(dialog) && dialogs.get(dialog).controls[index];
      if (c) c.element.focus();
    },
    reset() {
      queue.length = 0;
      for (const d of dialogs.values()) d.backdrop.remove();
      dialogs.clear();
      if (frame) frame.root.textContent = '';
      frame = null;
      lastPress = null;
      page.closeHelp();
    },
  };

  // ---- Start -----------------------------------------------------------------------------

  // The program starts once the page's font is there, so that its metrics are the real ones.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (!document.fonts || !document.fonts.load) return;
    addRunDependency('font');
    document.fonts.load(kFont, 'ペルモラ').catch(() => {}).then(() => removeRunDependency('font'));
  });

  return page;
})();
