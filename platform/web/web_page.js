// The page's side of the browser backend: the canvas, the event queue, the
// menu bar, dialogs and boxes as HTML elements. Linked with --js-library;
// each kv_ function here is called by the program (web_internal.h). Texts
// are set as text, never as markup.

var KalventisPage = {
  $KV: {
    queue: [],
    wake: null,
    root: null,
    bar: null,
    canvas: null,
    context: null,
    image: null,
    pressed: 0,
    menuItems: [],
    menuParents: [],
    shortcuts: {},
    openMenus: [],
    dialogs: {},
    values: {},
    framesPainted: 0,
    firstFrameMs: 0,
    lastFrameMs: 0,
    lastInputMs: 0,
    lastDownload: null,

    // Dialog units in page pixels (the dialog font is 12 px).
    unitX: 1.75,
    unitY: 1.75,

    ratio: function() { return window.devicePixelRatio || 1; },

    push: function(kind, a, b, c) {
      var last = KV.queue[KV.queue.length - 1];
      // Pointer moves coalesce, as a desktop's do.
      if (kind === 3 && last && last[0] === 3) KV.queue.pop();
      KV.queue.push([kind, a | 0, b | 0, c | 0]);
      // For the measuring script: an input's time to its frame.
      if (kind >= 1 && kind <= 3) KV.lastInputMs = performance.now();
      if (KV.wake) KV.wake();
    },

    modalOpen: function() {
      for (var h in KV.dialogs) if (KV.dialogs[h].modal) return true;
      return false;
    },

    // Device pixels of the canvas at a page event's position.
    canvasPoint: function(e) {
      var r = KV.canvas.getBoundingClientRect();
      var ratio = KV.canvas.width / (r.width || 1);
      return [Math.floor((e.clientX - r.left) * ratio), Math.floor((e.clientY - r.top) * ratio)];
    },

    element: function(tag, className, text) {
      var e = document.createElement(tag);
      if (className) e.className = className;
      if (text !== undefined) e.textContent = text;
      return e;
    },

    // ---- input on the canvas
    listen: function() {
      var c = KV.canvas;
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      c.addEventListener('mousedown', function(e) {
        e.preventDefault();
        KV.closeMenus();
        c.focus();
        if (KV.modalOpen()) return;
        KV.pressed |= 1 << e.button;
        var p = KV.canvasPoint(e);
        KV.push(1, e.button, p[0], p[1]);
      });
      // A release anywhere ends a press on the canvas.
      window.addEventListener('mouseup', function(e) {
        if (!(KV.pressed & (1 << e.button))) return;
        KV.pressed &= ~(1 << e.button);
        var p = KV.canvasPoint(e);
        KV.push(2, e.button, p[0], p[1]);
      });
      window.addEventListener('mousemove', function(e) {
        if (e.target !== c && !KV.pressed) return;
        var p = KV.canvasPoint(e);
        KV.push(3, p[0], p[1]);
      });
      c.addEventListener('mouseleave', function() {
        if (!KV.pressed) KV.push(3, -1, -1);
      });
      // The wheel in 1/120 of a notch, as the desktop's: a notch scrolls
      // three lines, or about 100 pixels. Ctrl with the wheel zooms the
      // board, not the page.
      c.addEventListener('wheel', function(e) {
        e.preventDefault();
        var perUnit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 120 : 1.2;
        var held = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
        KV.push(13, Math.round(e.deltaY * perUnit), Math.round(e.deltaX * perUnit), held);
      }, {passive: false});
      KV.listenTouch(c);
      window.addEventListener('keydown', KV.keyDown);
      window.addEventListener('resize', function() { KV.push(8); });
      // A hidden page is a minimised window: the game pauses.
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') KV.push(11);
      });
      document.addEventListener('mousedown', function(e) {
        if (!KV.bar.contains(e.target)) KV.closeMenus();
      });
    },

    // A tap opens, a long press flags; a finger that moves does neither.
    listenTouch: function(c) {
      var timer = null, start = null, done = false;
      c.addEventListener('touchstart', function(e) {
        if (e.touches.length !== 1 || KV.modalOpen()) return;
        e.preventDefault();
        start = KV.canvasPoint(e.touches[0]);
        done = false;
        KV.push(3, start[0], start[1]);
        timer = setTimeout(function() {
          done = true;
          KV.push(1, 2, start[0], start[1]);
          KV.push(2, 2, start[0], start[1]);
          if (navigator.vibrate) navigator.vibrate(30);
        }, 500);
      }, {passive: false});
      c.addEventListener('touchmove', function(e) {
        if (!start || done) return;
        var p = KV.canvasPoint(e.touches[0]);
        if (Math.abs(p[0] - start[0]) + Math.abs(p[1] - start[1]) > 12 * KV.ratio()) {
          done = true;
          clearTimeout(timer);
        }
      }, {passive: true});
      c.addEventListener('touchend', function(e) {
        e.preventDefault();
        clearTimeout(timer);
        if (start && !done) {
          KV.push(1, 0, start[0], start[1]);
          KV.push(2, 0, start[0], start[1]);
        }
        start = null;
      }, {passive: false});
    },

    keyName: function(e) {
      if (/^F([1-9]|1[0-9]|2[0-4])$/.test(e.key)) return e.key;
      if (e.ctrlKey && !e.altKey && e.key.length === 1) return 'Ctrl+' + e.key.toUpperCase();
      return '';
    },

    keyDown: function(e) {
      if (KV.modalOpen() || !KV.root || KV.root.hidden) return;
      var t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'BUTTON') && t.closest('.kv-dialog')) return;
      if (KV.openMenus.length) { KV.menuKey(e); return; }
      if (e.altKey && !e.ctrlKey && [...e.key].length === 1) {
        var top = KV.withKey(KV.tops(), e.key);
        if (top >= 0) {
          e.preventDefault();
          KV.openTop(top, true);
          return;
        }
      }
      var name = KV.keyName(e);
      if (name === 'F10' || (e.key === 'Alt' && !e.repeat)) {
        e.preventDefault();
        KV.openTop(0, true);
        return;
      }
      if (name && KV.shortcuts[name]) {
        e.preventDefault();
        KV.push(6, KV.shortcuts[name]);
        return;
      }
      if (e.metaKey) return;
      // The key for the game's keys, then the character it types.
      if (e.keyCode) {
        if ((e.keyCode >= 32 && e.keyCode <= 40) || e.keyCode === 27 || e.keyCode === 9) e.preventDefault();
        KV.push(4, e.keyCode, (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0));
      }
      if (!e.ctrlKey && !e.altKey && [...e.key].length === 1) KV.push(5, e.key.codePointAt(0));
    },

    // ---- the menu bar
    // A caption with its access key marked by '&' ("&&" a plain '&'): the
    // key's letter underlined, and kept small on the element that it opens
    // or chooses.
    setCaption: function(item, caption) {
      var label = item.label;
      label.textContent = '';
      var plain = '';
      var key = '';
      for (var i = 0; i < caption.length; i++) {
        var c = caption[i];
        if (c === '&' && i + 1 < caption.length) {
          c = caption[++i];
          if (c !== '&' && !key) {
            label.appendChild(document.createTextNode(plain));
            plain = '';
            key = c;
            label.appendChild(KV.element('u', '', c));
            continue;
          }
        }
        plain += c;
      }
      label.appendChild(document.createTextNode(plain));
      if (item.element) item.element.kvKey = key.toLowerCase();
    },

    // The item of the menu (or the title on the bar) whose access key this is.
    withKey: function(elements, key) {
      key = key.toLowerCase();
      for (var i = 0; i < elements.length; i++) if (elements[i].kvKey && elements[i].kvKey === key) return i;
      return -1;
    },

    closeMenus: function() {
      while (KV.openMenus.length) {
        var m = KV.openMenus.pop();
        m.menu.hidden = true;
        m.opener.classList.remove('kv-open');
      }
    },

    closeMenusAbove: function(depth) {
      while (KV.openMenus.length > depth) {
        var m = KV.openMenus.pop();
        m.menu.hidden = true;
        m.opener.classList.remove('kv-open');
      }
    },

    openMenu: function(opener, menu, depth, focusFirst) {
      KV.closeMenusAbove(depth);
      menu.hidden = false;
      opener.classList.add('kv-open');
      KV.openMenus.push({opener: opener, menu: menu});
      if (focusFirst) KV.focusItem(menu, 0, 1);
    },

    tops: function() { return Array.prototype.slice.call(KV.bar.querySelectorAll(':scope > .kv-top')); },

    openTop: function(position, focusFirst) {
      var tops = KV.tops();
      if (!tops.length) return;
      var top = tops[(position + tops.length) % tops.length];
      KV.openMenu(top, top.kvMenu, 0, focusFirst);
      if (!focusFirst) top.focus();
    },

    entries: function(menu) {
      return Array.prototype.slice.call(menu.children).filter(function(e) { return e.classList.contains('kv-item'); });
    },

    focusItem: function(menu, from, step) {
      var items = KV.entries(menu);
      if (!items.length) return;
      var i = ((from % items.length) + items.length) % items.length;
      items[i].focus();
    },

    menuKey: function(e) {
      var current = KV.openMenus[KV.openMenus.length - 1];
      var items = KV.entries(current.menu);
      var at = items.indexOf(document.activeElement);
      var topAt = KV.tops().indexOf(KV.openMenus[0].opener);
      var item = items[at];
      switch (e.key) {
        case 'ArrowDown': KV.focusItem(current.menu, at + 1, 1); break;
        case 'ArrowUp': KV.focusItem(current.menu, at < 0 ? -1 : at - 1, -1); break;
        case 'ArrowRight':
          if (item && item.kvMenu) KV.openMenu(item, item.kvMenu, KV.openMenus.length, true);
          else { KV.closeMenus(); KV.openTop(topAt + 1, true); }
          break;
        case 'ArrowLeft':
          if (KV.openMenus.length > 1) { KV.closeMenusAbove(KV.openMenus.length - 1); current.opener.focus(); }
          else { KV.closeMenus(); KV.openTop(topAt - 1, true); }
          break;
        case 'Enter': case ' ': if (item) item.click(); break;
        case 'Escape':
          if (KV.openMenus.length > 1) { KV.closeMenusAbove(KV.openMenus.length - 1); current.opener.focus(); }
          else { KV.closeMenus(); KV.canvas.focus(); }
          break;
        case 'Alt': case 'F10': KV.closeMenus(); KV.canvas.focus(); break;
        default: {
          // Alt and a title's key opens that menu; a key alone chooses in
          // the open one.
          if ([...e.key].length !== 1 || e.ctrlKey) return;
          if (e.altKey) {
            var top = KV.withKey(KV.tops(), e.key);
            if (top < 0) return;
            KV.closeMenus();
            KV.openTop(top, true);
            break;
          }
          var chosen = KV.withKey(items, e.key);
          if (chosen < 0) return;
          if (items[chosen].kvMenu) KV.openMenu(items[chosen], items[chosen].kvMenu, KV.openMenus.length, true);
          else items[chosen].click();
        }
      }
      e.preventDefault();
    },

    // ---- dialogs
    control: function(handle, id) {
      var d = KV.dialogs[handle];
      return d ? d.controls[id] : null;
    },

    // An edit box's limit in characters (code points, as platform/typed_text.h
    // counts them; maxlength counts UTF-16 units): what passes it goes from
    // just before the caret, so a key past the limit is refused and a paste
    // cut to fit.
    keepToLimit: function(e) {
      if (!e.kvLimit) return;
      var before = Array.from(e.value.slice(0, e.selectionEnd));
      var after = Array.from(e.value.slice(e.selectionEnd));
      var excess = before.length + after.length - e.kvLimit;
      if (excess <= 0) return;
      var cut = Math.min(excess, before.length);
      var kept = before.slice(0, before.length - cut).join('');
      e.value = kept + after.slice(0, after.length - (excess - cut)).join('');
      e.setSelectionRange(kept.length, kept.length);
    },

    dialogKey: function(handle, e) {
      var d = KV.dialogs[handle];
      if (!d) return;
      if (e.key === 'Escape') {
        e.preventDefault();
        KV.push(7, handle, d.cancelId);
      } else if (e.key === 'Enter') {
        // A button with the focus is pressed; elsewhere the default button.
        e.preventDefault();
        var id = e.target && e.target.kvId ? e.target.kvId : d.enterId;
        if (id) KV.push(7, handle, id);
      } else if (e.key === 'Tab' && d.modal) {
        // The focus stays inside a modal dialog.
        var f = Array.prototype.slice.call(d.element.querySelectorAll('button, input')).filter(function(x) {
          return !x.disabled;
        });
        if (!f.length) return;
        var i = f.indexOf(document.activeElement);
        var next = e.shiftKey ? (i <= 0 ? f.length - 1 : i - 1) : (i + 1) % f.length;
        f[next].focus();
        e.preventDefault();
      }
      e.stopPropagation();
    },

    // Centred over the game, or where the game puts it.
    place: function(d) {
      var r = KV.root.getBoundingClientRect();
      var w = d.element.offsetWidth, h = d.element.offsetHeight;
      var x = r.left + window.scrollX + (r.width - w) / 2;
      var y = r.top + window.scrollY + Math.min((r.height - h) / 2, 120);
      d.element.style.left = Math.max(4, Math.round(x)) + 'px';
      d.element.style.top = Math.max(4, Math.round(y)) + 'px';
    },

    newDialog: function(handle, title, frame, modal) {
      var layer = document.body;
      var backdrop = null;
      if (modal) {
        backdrop = KV.element('div', 'kv-backdrop');
        document.body.appendChild(backdrop);
        layer = backdrop;
      }
      var element = KV.element('div', 'kv-dialog');
      element.setAttribute('role', 'dialog');
      if (modal) element.setAttribute('aria-modal', 'true');
      var titleText = null;
      if (frame <= 1) {
        var bar = KV.element('div', 'kv-title');
        titleText = KV.element('span', '', title);
        bar.appendChild(titleText);
        if (frame === 0) {
          var close = KV.element('button', 'kv-close', '\u00d7');
          close.tabIndex = -1;
          close.setAttribute('aria-label', 'Close');
          close.addEventListener('click', function() { KV.push(7, handle, 2); });
          bar.appendChild(close);
        }
        element.appendChild(bar);
      }
      var body = KV.element('div', 'kv-body');
      element.appendChild(body);
      element.addEventListener('keydown', function(e) { KV.dialogKey(handle, e); });
      layer.appendChild(element);
      var d = {element: element, body: body, backdrop: backdrop, titleText: titleText, modal: modal,
               controls: {}, enterId: 1, cancelId: 2, focusSet: false, placed: false};
      KV.dialogs[handle] = d;
      return d;
    },

    focusFirst: function(d) {
      if (d.focusSet) return;
      var first = d.element.querySelector('input:not([disabled]), .kv-default:not([disabled]), button:not([disabled]):not(.kv-close)');
      if (first) first.focus();
    },
  },

  kv_start_page: function() {
    KV.root = document.getElementById('kalventis') || document.body.appendChild(KV.element('div'));
    KV.root.classList.add('kv-window');
    KV.bar = KV.element('div', 'kv-menubar');
    KV.bar.setAttribute('role', 'menubar');
    KV.canvas = KV.element('canvas', 'kv-canvas');
    KV.canvas.tabIndex = 0;
    KV.canvas.width = 1;
    KV.canvas.height = 1;
    KV.root.appendChild(KV.bar);
    KV.root.appendChild(KV.canvas);
    KV.context = KV.canvas.getContext('2d', {alpha: false});
    KV.listen();
    Module.kalventis = KV;
  },

  kv_wait_for_event: function(timeoutMs) {
    if (Asyncify.state === Asyncify.State.Normal && KV.queue.length) return;
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      var done = false;
      KV.wake = function() {
        if (done) return;
        done = true;
        KV.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      if (timeoutMs >= 0) timer = setTimeout(KV.wake, timeoutMs);
    });
  },

  kv_take_event: function(fields) {
    var e = KV.queue.shift();
    if (!e) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(fields >> 2) + i] = e[i];
    return e[0];
  },

  kv_post_event: function(kind, first, second) { KV.push(kind, first, second); },

  kv_now_ms: function() { return performance.now(); },

  kv_metrics: function(fields) {
    var ratio = KV.ratio();
    HEAP32[fields >> 2] = Math.floor(document.documentElement.clientWidth * ratio);
    HEAP32[(fields >> 2) + 1] = Math.floor(window.innerHeight * ratio);
    HEAP32[(fields >> 2) + 2] = Math.round((KV.bar ? KV.bar.offsetHeight : 0) * ratio);
    HEAP32[(fields >> 2) + 3] = Math.round(ratio * 1000);
  },

  kv_set_canvas_size: function(width, height) {
    var ratio = KV.ratio();
    if (KV.canvas.width !== width) KV.canvas.width = width;
    if (KV.canvas.height !== height) KV.canvas.height = height;
    KV.canvas.style.width = (width / ratio) + 'px';
    KV.canvas.style.height = (height / ratio) + 'px';
    KV.bar.style.minWidth = (width / ratio) + 'px';
    KV.bar.style.maxWidth = (width / ratio) + 'px';
  },

  // One rectangle of the frame: its rows into the image the canvas is
  // given, then only that rectangle of it put.
  kv_put_image: function(rgba, width, height, left, top, columns, rows) {
    if (!KV.image || KV.image.width !== width || KV.image.height !== height) KV.image = KV.context.createImageData(width, height);
    for (var y = top; y < top + rows; ++y) {
      var from = rgba + (y * width + left) * 4;
      KV.image.data.set(HEAPU8.subarray(from, from + columns * 4), (y * width + left) * 4);
    }
    KV.context.putImageData(KV.image, 0, 0, left, top, columns, rows);
  },

  kv_frame_shown: function() {
    KV.framesPainted++;
    KV.lastFrameMs = performance.now();
    if (!KV.firstFrameMs) KV.firstFrameMs = KV.lastFrameMs;
  },

  kv_window_rect: function(fields) {
    var r = KV.root.getBoundingClientRect();
    HEAP32[fields >> 2] = Math.round(r.left + window.scrollX);
    HEAP32[(fields >> 2) + 1] = Math.round(r.top + window.scrollY);
    HEAP32[(fields >> 2) + 2] = Math.round(r.right + window.scrollX);
    HEAP32[(fields >> 2) + 3] = Math.round(r.bottom + window.scrollY);
  },

  kv_draw_text: function(pixels, stride, width, height, x, y, text, ratio) {
    var s = UTF8ToString(text);
    var size = Math.max(1, Math.round(11 * ratio));
    var c = KV.textCanvas || (KV.textCanvas = document.createElement('canvas'));
    var g = c.getContext('2d', {willReadFrequently: true});
    g.font = size + 'px sans-serif';
    var w = Math.ceil(g.measureText(s).width) + 2, h = Math.ceil(size * 1.3);
    c.width = w;
    c.height = h;
    g.font = size + 'px sans-serif';
    g.textBaseline = 'top';
    g.fillStyle = '#000';
    g.fillText(s, 0, 0);
    var alpha = g.getImageData(0, 0, w, h).data;
    for (var r = 0; r < h; ++r) {
      var py = y + r;
      if (py < 0 || py >= height) continue;
      for (var q = 0; q < w; ++q) {
        var px = x + q;
        var a = alpha[(r * w + q) * 4 + 3];
        if (px < 0 || px >= width || !a) continue;
        var at = (pixels >> 2) + py * stride + px;
        var old = HEAPU32[at], keep = 255 - a;
        var red = (((old >>> 16) & 255) * keep / 255) | 0;
        var green = (((old >>> 8) & 255) * keep / 255) | 0;
        var blue = ((old & 255) * keep / 255) | 0;
        HEAPU32[at] = (0xFF000000 | (red << 16) | (green << 8) | blue) >>> 0;
      }
    }
  },

  kv_stop_page: function(message) {
    var text = UTF8ToString(message);
    KV.closeMenus();
    for (var h in KV.dialogs) (KV.dialogs[h].backdrop || KV.dialogs[h].element).remove();
    KV.dialogs = {};
    KV.root.hidden = true;
    var note = KV.element('p', 'kv-ended', text);
    note.id = 'kalventis-ended';
    document.body.appendChild(note);
  },

  kv_download: function(path, name) {
    var bytes = FS.readFile(UTF8ToString(path));
    var fileName = UTF8ToString(name);
    KV.lastDownload = {name: fileName, bytes: bytes};
    var link = KV.element('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  },

  kv_page_text_length: function(what, handle, id) {
    return lengthBytesUTF8(KV.pageText(what, handle, id));
  },

  kv_page_text: function(what, handle, id, out, size) {
    stringToUTF8(KV.pageText(what, handle, id), out, size);
  },

  // ---- the menu bar
  kv_menu_begin: function() {
    KV.closeMenus();
    KV.bar.textContent = '';
    KV.menuItems = [];
    KV.menuParents = {};
    KV.shortcuts = {};
  },

  kv_menu_add: function(entry, parentEntry, kind, caption, commandId, checkable, shortcut) {
    var onBar = parentEntry < 0;
    var parent = onBar ? KV.bar : KV.menuParents[parentEntry];
    if (!parent) return;
    if (kind === 1) {
      parent.appendChild(KV.element('div', 'kv-separator'));
      return;
    }
    var text = caption ? UTF8ToString(caption) : '';
    var key = shortcut ? UTF8ToString(shortcut) : '';
    var item = {label: null, check: null, commandId: commandId, element: null};
    KV.menuItems[entry] = item;
    if (kind === 3) {
      // The information item: the cell under the pointer, in the room left,
      // shown as it is.
      item.label = KV.element('span', 'kv-info', text);
      parent.appendChild(item.label);
      return;
    }
    var element;
    if (onBar) {
      element = KV.element('button', 'kv-top');
      item.label = KV.element('span', '');
      element.appendChild(item.label);
      element.setAttribute('aria-haspopup', 'true');
    } else {
      element = KV.element('div', 'kv-item');
      element.tabIndex = -1;
      element.setAttribute('role', checkable ? 'menuitemcheckbox' : 'menuitem');
      item.check = KV.element('span', 'kv-check');
      item.label = KV.element('span', 'kv-label');
      element.appendChild(item.check);
      element.appendChild(item.label);
      element.appendChild(KV.element('span', 'kv-key', kind === 0 ? '\u25b8' : key));
    }
    item.element = element;
    KV.setCaption(item, text);
    parent.appendChild(element);
    if (key && commandId) KV.shortcuts[key] = commandId;
    var depth = onBar ? 0 : parent.kvDepth;
    if (kind === 0) {
      var menu = KV.element('div', onBar ? 'kv-menu' : 'kv-menu kv-submenu');
      menu.setAttribute('role', 'menu');
      menu.hidden = true;
      menu.kvDepth = depth + 1;
      element.appendChild(menu);
      element.kvMenu = menu;
      KV.menuParents[entry] = menu;
      var own = function(e) { return e.target === element || e.target.parentNode === element; };
      if (onBar) {
        element.addEventListener('click', function(e) {
          if (!own(e)) return;
          if (KV.openMenus.length && KV.openMenus[0].opener === element) KV.closeMenus();
          else KV.openMenu(element, menu, 0, false);
        });
        element.addEventListener('mouseenter', function() {
          if (KV.openMenus.length) KV.openMenu(element, menu, 0, false);
        });
      } else {
        element.addEventListener('mouseenter', function() { KV.openMenu(element, menu, depth, false); element.focus(); });
        element.addEventListener('click', function(e) { if (own(e)) KV.openMenu(element, menu, depth, false); });
      }
    } else {
      element.addEventListener('mouseenter', function() { KV.closeMenusAbove(depth); element.focus(); });
      element.addEventListener('click', function(e) {
        e.stopPropagation();
        KV.closeMenus();
        KV.canvas.focus();
        KV.push(6, commandId);
      });
    }
  },

  kv_menu_end: function() {},

  kv_menu_set_caption: function(index, caption) {
    var entry = KV.menuItems[index];
    if (!entry) return;
    if (entry.element) KV.setCaption(entry, UTF8ToString(caption));
    else entry.label.textContent = UTF8ToString(caption);
  },

  kv_menu_set_checked: function(index, checked) {
    var entry = KV.menuItems[index];
    if (entry && entry.check) {
      entry.check.textContent = checked ? '\u2713' : '';
      entry.check.parentNode.setAttribute('aria-checked', checked ? 'true' : 'false');
    }
  },

  // ---- dialogs from templates
  kv_dialog_open: function(handle, title, width, height, frame, modal) {
    var d = KV.newDialog(handle, UTF8ToString(title), frame, !!modal);
    d.body.style.width = Math.round(width * KV.unitX) + 'px';
    d.body.style.height = Math.round(height * KV.unitY) + 'px';
    d.enterId = 1;
    d.element.hidden = true;
  },

  kv_dialog_add: function(handle, id, kind, x, y, width, height, text) {
    var d = KV.dialogs[handle];
    var s = UTF8ToString(text);
    var e;
    switch (kind) {
      case 0: e = KV.element('div', height >= 16 ? 'kv-label' : 'kv-label kv-line', s); break;
      case 1: e = KV.element('div', 'kv-label kv-centred', s); break;
      case 2: e = KV.element('div', 'kv-label kv-value', s); break;
      case 3: case 4:
        e = KV.element('button', kind === 4 ? 'kv-button kv-default' : 'kv-button', s);
        e.addEventListener('click', function() { KV.push(7, handle, id); });
        e.kvId = id;
        if (kind === 4) d.enterId = id;
        break;
      case 5: {
        e = KV.element('label', 'kv-checkbox');
        var box = KV.element('input');
        box.type = 'checkbox';
        box.addEventListener('change', function() { KV.push(7, handle, id); });
        e.appendChild(box);
        e.appendChild(KV.element('span', '', s));
        e.kvInput = box;
        break;
      }
      case 6: e = KV.element('fieldset', 'kv-group'); e.appendChild(KV.element('legend', '', s)); break;
      default:
        // 7: an edit box; 8: a number box, digits only, right-aligned.
        e = KV.element('input', kind === 8 ? 'kv-edit kv-value' : 'kv-edit');
        e.type = 'text';
        e.value = s;
        e.kvInput = e;
        if (kind === 8) e.inputMode = 'numeric';
        e.addEventListener('input', function() {
          if (kind === 8 && /[^0-9]/.test(e.value)) {
            var caret = e.selectionEnd - e.value.slice(0, e.selectionEnd).replace(/[0-9]/g, '').length;
            e.value = e.value.replace(/[^0-9]/g, '');
            e.setSelectionRange(caret, caret);
          }
          KV.keepToLimit(e);
          KV.push(14, handle, id);
        });
        break;
    }
    e.style.left = Math.round(x * KV.unitX) + 'px';
    e.style.top = Math.round(y * KV.unitY) + 'px';
    e.style.width = Math.round(width * KV.unitX) + 'px';
    e.style.height = Math.round(height * KV.unitY) + 'px';
    d.body.appendChild(e);
    if (id) d.controls[id] = e;
  },

  kv_dialog_show: function(handle) {
    var d = KV.dialogs[handle];
    if (!d) return;
    d.element.hidden = false;
    if (!d.placed) KV.place(d);
    if (d.modal) KV.focusFirst(d);
  },

  kv_dialog_close: function(handle) {
    var d = KV.dialogs[handle];
    if (!d) return;
    delete KV.dialogs[handle];
    (d.backdrop || d.element).remove();
    if (!KV.modalOpen() && KV.canvas) KV.canvas.focus();
  },

  kv_dialog_set_title: function(handle, title) {
    var d = KV.dialogs[handle];
    if (d && d.titleText) d.titleText.textContent = UTF8ToString(title);
  },

  kv_dialog_set_text: function(handle, id, text) {
    var e = KV.control(handle, id);
    if (!e) return;
    var s = UTF8ToString(text);
    if (e.tagName === 'INPUT') e.value = s;
    else if (e.kvInput) e.lastChild.textContent = s;
    else if (e.tagName === 'FIELDSET') e.firstChild.textContent = s;
    else e.textContent = s;
  },

  kv_dialog_enable: function(handle, id, enabled) {
    var e = KV.control(handle, id);
    if (!e) return;
    if (e.kvInput) e.kvInput.disabled = !enabled;
    if (e.tagName === 'BUTTON') e.disabled = !enabled;
    e.classList.toggle('kv-disabled', !enabled);
  },

  kv_dialog_checked: function(handle, id) {
    var e = KV.control(handle, id);
    return e && e.kvInput && e.kvInput.checked ? 1 : 0;
  },

  kv_dialog_set_checked: function(handle, id, checked) {
    var e = KV.control(handle, id);
    if (e && e.kvInput) e.kvInput.checked = !!checked;
  },

  kv_dialog_focus: function(handle, id) {
    var d = KV.dialogs[handle];
    var e = KV.control(handle, id);
    if (!d || !e) return;
    d.focusSet = true;
    (e.kvInput || e).focus();
    // An edit box's text is selected, so what the player types replaces it.
    if (e.tagName === 'INPUT' && e.type === 'text') e.select();
  },

  kv_dialog_limit: function(handle, id, maxCharacters) {
    var e = KV.control(handle, id);
    if (e && e.tagName === 'INPUT') e.kvLimit = maxCharacters;
  },

  kv_dialog_move: function(handle, x, y) {
    var d = KV.dialogs[handle];
    if (!d) return;
    d.placed = true;
    d.element.style.left = x + 'px';
    d.element.style.top = y + 'px';
  },

  // ---- boxes
  kv_box_open: function(handle, kind, title, text, first, second, value) {
    var d = KV.newDialog(handle, UTF8ToString(title), 1, true);
    d.body.classList.add('kv-box');
    var message = UTF8ToString(text);
    if (message) d.body.appendChild(KV.element('p', 'kv-message', message));
    var buttons = KV.element('div', 'kv-buttons');
    var answer = function(id) {
      if (d.input && kind === 1) KV.values[handle] = d.input.value;
      KV.push(7, handle, id);
    };
    if (kind === 1) {
      d.input = KV.element('input', 'kv-edit kv-box-edit');
      d.input.type = 'text';
      d.input.value = UTF8ToString(value);
      d.body.appendChild(d.input);
      d.enterId = 0;
      d.input.addEventListener('keydown', function(e) {
        if (e.key === 'Enter') { e.preventDefault(); e.stopPropagation(); answer(1); }
      });
    }
    if (kind === 2) {
      // The chosen file is copied into the program's file system; its
      // name ends the box. A huge file is cut: the game refuses it anyway.
      d.input = KV.element('input', 'kv-file');
      d.input.type = 'file';
      d.input.accept = '.sav';
      d.body.appendChild(d.input);
      d.enterId = 0;
      d.input.addEventListener('change', function() {
        var file = d.input.files && d.input.files[0];
        if (!file) return;
        var name = file.name.replace(/[^A-Za-z0-9._ -]/g, '_').replace(/^\.+/, '_').slice(0, 100) || 'game.sav';
        file.slice(0, 16 * 1024 * 1024 + 1).arrayBuffer().then(function(buffer) {
          FS.mkdirTree('/uploads');
          FS.writeFile('/uploads/' + name, new Uint8Array(buffer));
          KV.values[handle] = name;
          KV.push(7, handle, 1);
        });
      });
    }
    var addButton = function(text, id, className) {
      var button = KV.element('button', className, text);
      button.addEventListener('click', function() { answer(id); });
      button.addEventListener('keydown', function(e) {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        e.stopPropagation();
        answer(id);
      });
      buttons.appendChild(button);
      return button;
    };
    var firstButton = addButton(UTF8ToString(first), kind === 2 ? 2 : 1, 'kv-button kv-default');
    var secondText = UTF8ToString(second);
    if (secondText) addButton(secondText, 2, 'kv-button');
    d.body.appendChild(buttons);
    KV.place(d);
    if (d.input) d.input.focus(); else firstButton.focus();
    if (kind === 1) d.input.select();
  },

  // ---- table dialogs
  kv_table_open: function(handle, title, text, headings, rows, note, buttons, defaultButton) {
    var d = KV.newDialog(handle, UTF8ToString(title), 0, true);
    d.body.classList.add('kv-box', 'kv-table-box');
    var message = UTF8ToString(text);
    if (message) d.body.appendChild(KV.element('p', 'kv-message', message));
    // The first column names the rows; the others hold figures.
    var fill = function(row, cells, tag) {
      cells.split('\t').forEach(function(cell, i) {
        var e = KV.element(tag, i ? 'kv-figure' : '', cell);
        row.appendChild(e);
      });
    };
    var heads = UTF8ToString(headings);
    if (heads) {
      var table = KV.element('table', 'kv-table');
      fill(table.createTHead().insertRow(), heads, 'th');
      var body = table.createTBody();
      var lines = UTF8ToString(rows);
      if (lines) lines.split('\n').forEach(function(line) { fill(body.insertRow(), line, 'td'); });
      var scroller = KV.element('div', 'kv-table-scroller');
      scroller.appendChild(table);
      d.body.appendChild(scroller);
    }
    var noteText = UTF8ToString(note);
    if (noteText) d.body.appendChild(KV.element('p', 'kv-note', noteText));
    var bar = KV.element('div', 'kv-buttons');
    var chosen = null;
    UTF8ToString(buttons).split('\t').forEach(function(label, i) {
      var button = KV.element('button', i === defaultButton ? 'kv-button kv-default' : 'kv-button', label);
      button.kvId = 100 + i;
      button.addEventListener('click', function() { KV.push(7, handle, 100 + i); });
      bar.appendChild(button);
      if (i === defaultButton) chosen = button;
    });
    d.enterId = 100 + defaultButton;
    d.body.appendChild(bar);
    KV.place(d);
    if (chosen) chosen.focus();
  },
};

KalventisPage.$KV.pageText = function(what, handle, id) {
  if (what !== 0) {
    var v = KV.values[handle];
    return v === undefined ? '' : v;
  }
  var e = KV.control(handle, id);
  if (!e) return '';
  if (e.tagName === 'INPUT') return e.value;
  if (e.kvInput) return e.lastChild.textContent;
  return e.textContent;
};

// Every function here reaches the shared state, and the box's file chooser
// the file system.
for (var name in KalventisPage) {
  if (name.indexOf('kv_') === 0) KalventisPage[name + '__deps'] = ['$KV', '$FS'];
}
mergeInto(LibraryManager.library, KalventisPage);
