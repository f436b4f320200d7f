"""Runs a plan of browser tasks on exported pages and writes what the browser answered.

Usage: driver.py PLAN.json RESULTS.json
Exit status 77 (skip) when no Chromium is installed."""
import base64
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# Listeners a test puts on a page: the map's events in order, and the areas clicked.
RECORDER = """
window.__events = [];
for (const type of ['hotspotenter', 'hotspotleave', 'hotspotclick', 'selectionchange'])
  document.addEventListener(type, e => window.__events.push([type, e.detail.index, e.detail.id, e.detail.name]));
window.__clicked = [];
document.addEventListener('click', e => {
  if (e.target.tagName === 'AREA') { window.__clicked.push(+e.target.dataset.index); e.preventDefault(); }
}, true);
"""

FRAME = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"


def map_origin(b, selector):
    return b.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))


def open_page(b, task):
    b.set_viewport(task["width"] + 40, task["height"] + 40, task.get("scale", 1))
    b.open(task["page"])
    b.evaluate(RECORDER)
    if task["type"].startswith("web"):
        b.evaluate("document.querySelector('.vistrel-map').vistrel.ready.then(() => true)")
    else:
        b.evaluate("document.querySelector('img').decode().then(() => true)")


def every_pixel(b, task, answer):
    return b.evaluate("""(() => {
      const W = %d, H = %d, out = new Array(W * H);
      const r = document.querySelector('img').getBoundingClientRect();
      for (let y = 0; y < H; ++y) for (let x = 0; x < W; ++x) out[y * W + x] = (%s)(x, y, r);
      return out.join(',');
    })()""" % (task["width"], task["height"], answer))


def html_answers(b, task):
    answers = every_pixel(b, task, """(x, y, r) => {
        const e = document.elementFromPoint(r.left + x, r.top + y);
        return e && e.tagName === 'AREA' ? +e.dataset.index : -1; }""")
    left, top, _, _ = map_origin(b, "img")
    clicks = []
    for x, y in task.get("points", []):
        b.evaluate("window.__clicked = []")
        b.click(left + x, top + y)
        got = b.evaluate("window.__clicked")
        clicks.append(got[0] if got else -1)
    return {"answers": answers, "clicks": clicks}


def web_answers(b, task):
    answers = every_pixel(b, task, """(() => { const m = document.querySelector('.vistrel-map').vistrel;
        return (x, y) => m.hotSpotAt(x, y); })()""")
    left, top, _, _ = map_origin(b, ".vistrel-overlay")
    moves = []
    for x, y in task.get("points", []):
        b.mouse("mouseMoved", left + x + 0.5, top + y + 0.5)
        moves.append(b.evaluate("document.querySelector('.vistrel-map').vistrel.hoverIndex()"))
    return {"answers": answers, "moves": moves}


def screenshot_map(b, task, name):
    left, top, width, height = map_origin(b, ".vistrel-overlay")
    b.evaluate(FRAME)
    png = b.screenshot({"x": left, "y": top, "width": width, "height": height})
    path = os.path.join(task["out"], name.replace("/", "-") + ".png")
    with open(path, "wb") as f:
        f.write(png)
    return path


def web_fill(b, task):
    # Each hot spot's element filled with its index + 1 as a colour, nothing else shown.
    b.evaluate("""(() => {
      document.body.style.background = '#000';
      document.querySelector('.vistrel-picture').style.visibility = 'hidden';
      document.querySelector('.vistrel-looks').style.display = 'none';
      document.querySelectorAll('.vistrel-overlay > path').forEach((p, i) => {
        const v = i + 1;
        p.style.fill = 'rgb(' + ((v >> 16) & 255) + ',' + ((v >> 8) & 255) + ',' + (v & 255) + ')';
      });
      return true; })()""")
    return {"screenshot": screenshot_map(b, task, task["id"])}


def web_looks(b, task):
    left, top, _, _ = map_origin(b, ".vistrel-overlay")
    shots = {}
    away = task["away"]
    for step in task["steps"]:
        x, y = step["at"]
        b.mouse("mouseMoved", left + x + 0.5, top + y + 0.5)
        shots["hover-%d" % step["index"]] = screenshot_map(b, task, "%s-hover-%d" % (task["id"], step["index"]))
        b.mouse("mousePressed", left + x + 0.5, top + y + 0.5, "left", 1)
        shots["click-%d" % step["index"]] = screenshot_map(b, task, "%s-click-%d" % (task["id"], step["index"]))
        b.mouse("mouseReleased", left + x + 0.5, top + y + 0.5, "left", 0)
        b.mouse("mouseMoved", left + away[0] + 0.5, top + away[1] + 0.5)
        shots["selected-%d" % step["index"]] = screenshot_map(b, task, "%s-selected-%d" % (task["id"], step["index"]))
    return {"shots": shots, "events": b.evaluate("window.__events")}


KEYS = {"Tab": ("Tab", 9), "ArrowRight": ("ArrowRight", 39), "ArrowLeft": ("ArrowLeft", 37),
        "ArrowDown": ("ArrowDown", 40), "ArrowUp": ("ArrowUp", 38), "Home": ("Home", 36),
        "End": ("End", 35), "Enter": ("Enter", 13), " ": ("Space", 32), "Escape": ("Escape", 27)}


def web_keyboard(b, task):
    states = []
    for key in task["keys"]:
        code, key_code = KEYS[key]
        text = {"Enter": "\r", " ": " "}.get(key, "")
        b.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code,
               windowsVirtualKeyCode=key_code, text=text)
        b.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=key_code)
        states.append(b.evaluate("""(() => { const m = document.querySelector('.vistrel-map').vistrel;
            const a = document.activeElement;
            return [a && a.vistrelIndex !== undefined ? a.vistrelIndex : -1, m.hoverIndex(), m.selection(),
                    document.querySelector('.vistrel-focus-dash').getAttribute('d') || '']; })()"""))
    return {"states": states, "events": b.evaluate("window.__events")}


def web_resize(b, task):
    b.evaluate("document.querySelector('.vistrel-map').style.width = '%gpx'" % task["cssWidth"])
    b.evaluate(FRAME)
    left, top, width, height = map_origin(b, ".vistrel-overlay")
    moves = []
    for x, y in task["points"]:
        b.mouse("mouseMoved", left + x, top + y)
        moves.append(b.evaluate("document.querySelector('.vistrel-map').vistrel.hoverIndex()"))
    return {"moves": moves, "size": [width, height]}


def web_touch(b, task):
    b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    left, top, _, _ = map_origin(b, ".vistrel-overlay")
    selections = []
    for x, y in task["points"]:
        b.tap(left + x + 0.5, top + y + 0.5)
        b.evaluate(FRAME)
        selections.append(b.evaluate("document.querySelector('.vistrel-map').vistrel.selection()"))
    b.call("Emulation.setTouchEmulationEnabled", enabled=False)
    return {"selections": selections, "events": b.evaluate("window.__events")}


def web_speed(b, task):
    """Hover changes between hot spots: the time from the pointer's event to the hot spot's
    entered event (the page's work), and to the frame after it."""
    b.evaluate("""(() => {
      window.__times = [];
      let start = 0;
      window.addEventListener('pointermove', () => { start = performance.now(); }, true);
      document.addEventListener('hotspotenter', () => {
        const entered = performance.now();
        const shown = document.querySelector('.vistrel-looks').childElementCount;
        requestAnimationFrame(() => window.__times.push([entered - start, performance.now() - start, shown]));
      });
      return true; })()""")
    left, top, _, _ = map_origin(b, ".vistrel-overlay")
    for x, y in task["points"]:
        b.mouse("mouseMoved", left + x + 0.5, top + y + 0.5)
        b.evaluate(FRAME)
    return {"times": b.evaluate("window.__times")}


def web_hint(b, task):
    """At the task's device pixel ratio: the pointer over a hot spot, then its hint shown after
    the pause, and the map's screenshot in device pixels."""
    left, top, _, _ = map_origin(b, ".vistrel-overlay")
    x, y = task["at"]
    b.mouse("mouseMoved", left + x + 0.5, top + y + 0.5)
    b.wait_for("!document.querySelector('.vistrel-tip').hidden", 5)
    tip = b.evaluate("document.querySelector('.vistrel-tip').textContent")
    b.evaluate("document.querySelector('.vistrel-tip').hidden = true")
    left, top, width, height = map_origin(b, ".vistrel-overlay")
    b.evaluate(FRAME)
    png = b.screenshot({"x": left, "y": top, "width": width, "height": height})  # device pixels already
    path = os.path.join(task["out"], task["id"] + ".png")
    with open(path, "wb") as f:
        f.write(png)
    return {"hint": tip, "screenshot": path}


def web_blink(b, task):
    """The map once the hot spot's blink look is on show."""
    b.evaluate("""new Promise(resolve => {
      const looks = document.querySelector('.vistrel-looks');
      const check = () => looks.childElementCount > 0 ? resolve(true) : setTimeout(check, 5);
      check(); })""")
    return {"screenshot": screenshot_map(b, task, task["id"])}


TASKS = {"html-answers": html_answers, "web-answers": web_answers, "web-fill": web_fill,
         "web-looks": web_looks, "web-keyboard": web_keyboard, "web-resize": web_resize,
         "web-touch": web_touch, "web-speed": web_speed, "web-hint": web_hint,
         "web-blink": web_blink}


def main():
    if browser.find_chromium() is None:
        print("chromium is not installed: the browser tests are skipped")
        return browser.SKIP
    with open(sys.argv[1]) as f:
        plan = json.load(f)
    results = {}
    b = browser.Browser()
    try:
        for task in plan["tasks"]:
            open_page(b, task)
            results[task["id"]] = TASKS[task["type"]](b, task)
    finally:
        b.close()
    with open(sys.argv[2], "w") as f:
        json.dump(results, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
