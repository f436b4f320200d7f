"use strict";
// The map's behaviour: answers, looks, selection, hints, keyboard and events, as the control has them.
(function () {
  const SVG = "http://www.w3.org/2000/svg";
  const HOVER = 0, CLICK = 1, SELECT = 2, BLINK = 3;
  const SINGLE = 0, MULTI_CTRL = 1;
  const HINT_PAUSE = 500;

  function loadPixels(source) {
    return new Promise(function (resolve, reject) {
      const image = new Image();
      image.onload = function () {
        const canvas = document.createElement("canvas");
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(image, 0, 0);
        resolve(context.getImageData(0, 0, canvas.width, canvas.height).data);
      };
      image.onerror = function () { reject(new Error("the map's answers cannot be read")); };
      image.src = source;
    });
  }

  function VistrelMap(root, data) {
    const self = this;
    const overlay = root.querySelector(".vistrel-overlay");
    const looksLayer = overlay.querySelector(".vistrel-looks");
    const focusRing = overlay.querySelector(".vistrel-focus");
    const tip = root.querySelector(".vistrel-tip");
    const elements = Array.prototype.filter.call(overlay.children, function (e) {
      return e.tagName === "path";
    });
    const spots = data.spots;
    const width = data.width, height = data.height;
    let answers = null;               // hot spot + 1 per pixel, once read
    let hover = -1, pressed = -1, keyboard = false, blinkOn = false, hintTimer = 0;
    const selected = new Set();
    const shown = new Map();          // hot spot -> [kind, element] of the look on show
    const made = new Map();           // "spot/kind" -> look element, made on first show

    spots.forEach(function (s, i) {
      if (s.s) selected.add(i);
      elements[i].vistrelIndex = i;
      if (s.s || s.d || s.c) elements[i].setAttribute("aria-pressed", s.s ? "true" : "false");
    });

    function detail(i) {
      return { index: i, id: spots[i].id, name: spots[i].n || "" };
    }
    function raise(type, i, extra) {
      root.dispatchEvent(new CustomEvent(type, { bubbles: true, detail: Object.assign(detail(i), extra || {}) }));
    }

    // --- looks ------------------------------------------------------------------------------
    function lookElement(i, kind) {
      const key = i + "/" + kind;
      let look = made.get(key);
      if (look) return look;
      const placed = spots[i].l[kind];
      const clip = document.createElementNS(SVG, "clipPath");
      clip.id = root.id + "-look-" + i + "-" + kind;
      const cut = document.createElementNS(SVG, "path");
      cut.setAttribute("d", data.paths[placed[1]]);
      cut.setAttribute("shape-rendering", "crispEdges");
      clip.appendChild(cut);
      look = document.createElementNS(SVG, "g");
      look.appendChild(clip);
      const image = document.createElementNS(SVG, "image");
      image.setAttribute("href", data.sheets[kind][placed[0]]);
      image.setAttribute("width", width);
      image.setAttribute("height", height);
      image.setAttribute("preserveAspectRatio", "none");
      image.setAttribute("clip-path", "url(#" + clip.id + ")");
      look.appendChild(image);
      made.set(key, look);
      return look;
    }
    // The looks the control shows on hot spot i now, in the order a full paint draws them:
    // the hover look, the press's click look, then the hot spot's own state over them (a look
    // the control draws nothing for leaves the ones below showing), and a blink on top.
    function looksOf(i) {
      const s = spots[i], kinds = [];
      if (data.lite) {
        // The smaller variant: the held part keeps its hover look under the click look, and
        // shows no selection.
        if ((i === pressed || (i === hover && pressed === -1)) && !s.c) kinds.push(HOVER);
        if (i === pressed || s.d || s.c) kinds.push(CLICK);
        return kinds.filter(function (kind) { return !!s.l[kind]; });
      }
      if (i === hover && pressed === -1 && !s.c && !selected.has(i)) kinds.push(HOVER);
      if (i === pressed) kinds.push(CLICK);
      // A blinking one turns between its blink look and the plain picture.
      if (s.d || s.c) kinds.push(CLICK);
      else if (selected.has(i) && !s.b) kinds.push(SELECT);
      if (s.b && blinkOn) kinds.push(BLINK);
      return kinds.filter(function (kind) { return !!s.l[kind]; });
    }
    function refresh(i) {
      if (i < 0) return;
      const kinds = looksOf(i);
      const key = kinds.join(",");
      const now = shown.get(i);
      if (now && now[0] === key) return;
      if (now) now[1].remove();
      if (kinds.length === 0) {
        shown.delete(i);
        return;
      }
      const group = document.createElementNS(SVG, "g");
      kinds.forEach(function (kind) { group.appendChild(lookElement(i, kind)); });
      // Hot spots' looks stack in list order, as the control draws them.
      let before = null;
      for (const child of looksLayer.children) {
        if (child.vistrelIndex > i) { before = child; break; }
      }
      group.vistrelIndex = i;
      looksLayer.insertBefore(group, before);
      shown.set(i, [key, group]);
    }

    // --- hover, hint, focus look --------------------------------------------------------------
    function hideHint() {
      clearTimeout(hintTimer);
      tip.hidden = true;
    }
    function showHint(i, x, y) {
      hideHint();
      const text = spots[i].t;
      if (!text) return;
      hintTimer = setTimeout(function () {
        tip.textContent = text;
        tip.style.left = x + "px";
        tip.style.top = (y + 20) + "px";
        tip.hidden = false;
        // Kept within the map where it fits.
        const over = tip.offsetLeft + tip.offsetWidth - root.clientWidth;
        if (over > 0) tip.style.left = Math.max(0, x - over) + "px";
      }, HINT_PAUSE);
    }
    function drawFocus() {
      const on = keyboard && hover >= 0 && document.activeElement === elements[hover];
      const d = on ? elements[hover].getAttribute("d") : "";
      for (const ring of focusRing.children) ring.setAttribute("d", d);
    }
    function setHover(i, byKeyboard) {
      keyboard = !!byKeyboard && i >= 0;
      if (i === hover) {
        drawFocus();
        return;
      }
      const old = hover;
      hover = i;
      hideHint();
      refresh(old);
      if (old >= 0) raise("hotspotleave", old);
      refresh(i);
      if (i >= 0) raise("hotspotenter", i);
      root.classList.toggle("vistrel-over", i >= 0);
      drawFocus();
    }

    // --- selection and clicks -----------------------------------------------------------------
    function setSelected(i, on) {
      if (on === selected.has(i)) return;
      if (on) selected.add(i); else selected.delete(i);
      elements[i].setAttribute("aria-pressed", on ? "true" : "false");
      refresh(i);
      raise("selectionchange", i, { selected: on, selection: Array.from(selected).sort(function (a, b) { return a - b; }) });
    }
    function press(i, ctrl) {
      pressed = i;
      refresh(i);
      if (data.lite) return;  // its press selects nothing
      const on = !selected.has(i);
      if (on && (data.mode === SINGLE || (data.mode === MULTI_CTRL && !ctrl))) {
        Array.from(selected).forEach(function (j) { if (j !== i) setSelected(j, false); });
      }
      setSelected(i, on);
    }
    function release(over) {
      const i = pressed;
      pressed = -1;
      refresh(i);
      if (over) raise("hotspotclick", i);
      else if (hover === i) setHover(-1);
      refresh(hover);
    }

    // --- pointer --------------------------------------------------------------------------------
    function pixelOf(event) {
      const box = overlay.getBoundingClientRect();
      if (!(box.width > 0 && box.height > 0)) return null;
      return {
        x: Math.floor((event.clientX - box.left) * width / box.width),
        y: Math.floor((event.clientY - box.top) * height / box.height),
        px: event.clientX - root.getBoundingClientRect().left,
        py: event.clientY - root.getBoundingClientRect().top,
      };
    }
    function hits(i, p) {
      return elements[i].isPointInFill(new DOMPoint(p.x + 0.5, p.y + 0.5));
    }
    overlay.addEventListener("pointermove", function (event) {
      if (pressed >= 0 || keyboard) {
        if (!keyboard) return;
        keyboard = false;
      }
      const p = pixelOf(event);
      const i = p ? self.hotSpotAt(p.x, p.y) : -1;
      const changed = i !== hover;
      setHover(i);
      if (changed && i >= 0) showHint(i, p.px, p.py);
    });
    overlay.addEventListener("pointerleave", function () {
      hideHint();
      if (pressed < 0 && !keyboard) setHover(-1);
    });
    overlay.addEventListener("pointerdown", function (event) {
      if (event.button !== 0) return;
      const p = pixelOf(event);
      const i = p ? self.hotSpotAt(p.x, p.y) : -1;
      hideHint();
      keyboard = false;
      setHover(i);
      if (i < 0) return;
      event.preventDefault();  // no focus on the path, no text selection
      overlay.setPointerCapture(event.pointerId);
      press(i, event.ctrlKey || event.metaKey);
    });
    overlay.addEventListener("pointerup", function (event) {
      if (pressed < 0) return;
      const p = pixelOf(event);
      release(!!p && hits(pressed, p));
      // A finger lifted leaves nothing under it.
      if (event.pointerType === "touch") setHover(-1);
    });
    overlay.addEventListener("pointercancel", function () {
      if (pressed >= 0) release(false);
    });

    // --- keyboard -------------------------------------------------------------------------------
    overlay.addEventListener("focusin", function (event) {
      const i = event.target.vistrelIndex;
      if (i !== undefined && pressed < 0) setHover(i, true);
    });
    overlay.addEventListener("focusout", function (event) {
      if (!overlay.contains(event.relatedTarget) && keyboard) setHover(-1);
    });
    overlay.addEventListener("keydown", function (event) {
      const i = event.target.vistrelIndex;
      if (i === undefined || pressed >= 0) return;
      const last = spots.length - 1;
      let target = null;
      switch (event.key) {
      case "ArrowRight": case "ArrowDown": target = Math.min(i + 1, last); break;
      case "ArrowLeft": case "ArrowUp": target = Math.max(i - 1, 0); break;
      case "Home": target = 0; break;
      case "End": target = last; break;
      case "Enter": case " ":
        event.preventDefault();
        if (!event.repeat) {
          press(i, event.ctrlKey || event.metaKey);
          release(true);
          drawFocus();
        }
        return;
      case "Escape":
        event.target.blur();
        return;
      default: return;
      }
      event.preventDefault();
      elements[target].focus();
    });

    // --- blinking ---------------------------------------------------------------------------------
    const blinking = [];
    spots.forEach(function (s, i) { if (s.b) blinking.push(i); });
    if (blinking.length > 0 && data.blinkInterval > 0) {
      setInterval(function () {
        blinkOn = !blinkOn;
        blinking.forEach(refresh);
      }, data.blinkInterval);
    }

    // --- what a page scripts --------------------------------------------------------------------
    /** The hot spot answering at control pixel (x, y), the last in the list winning; -1. */
    this.hotSpotAt = function (x, y) {
      if (!answers || x < 0 || y < 0 || x >= width || y >= height) return -1;
      const o = (y * width + x) * 4;
      return ((answers[o] << 16) | (answers[o + 1] << 8) | answers[o + 2]) - 1;
    };
    this.count = spots.length;
    this.hoverIndex = function () { return hover; };
    this.selection = function () { return Array.from(selected).sort(function (a, b) { return a - b; }); };
    this.setSelected = function (i, on) { if (i >= 0 && i < spots.length) setSelected(i, !!on); };
    this.ready = loadPixels(data.answers).then(function (pixels) { answers = pixels; });

    spots.forEach(function (s, i) { refresh(i); });
  }

  for (const root of document.querySelectorAll(".vistrel-map")) {
    const source = root.nextElementSibling;
    if (!source || !source.classList.contains("vistrel-data") || root.vistrel) continue;
    root.vistrel = new VistrelMap(root, JSON.parse(source.textContent));
  }
})();
