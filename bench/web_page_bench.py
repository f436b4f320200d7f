#!/usr/bin/python3
"""The interactive web page at 20,000 hot spots: export time, page size, load time and the time
a change of hover takes to show, against the lean peer page (the same hot spots as SVG
elements highlighted by CSS :hover, the browser's own hit test), interleaved in one run.

Usage: bench/web_page_bench.py HOTSPOTMAP [ROUNDS]
Needs Chromium and ImageMagick's convert."""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

COLUMNS, ROWS, CELL_W, CELL_H = 200, 100, 5, 8
WIDTH, HEIGHT = COLUMNS * CELL_W, ROWS * CELL_H
SPOTS = COLUMNS * ROWS

# In-page timing of one pointer move: to the first frame after it, and to the end of that
# frame's rendering (the second frame's start).
TIMING = """
window.__times = [];
window.addEventListener('pointermove', () => {
  const start = performance.now();
  requestAnimationFrame(() => {
    const first = performance.now();
    requestAnimationFrame(() => window.__times.push([first - start, performance.now() - start]));
  });
}, true);
true
"""


def make_map(work, hotspotmap):
    picture = os.path.join(work, "picture.png")
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "gradient:#3070c0-#e0c040", picture],
                   check=True)
    areas = []
    for i in range(SPOTS):
        x, y = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        areas.append('<area shape="rect" coords="%d,%d,%d,%d" alt="spot %d">' % (x, y, x + 3, y + 6, i + 1))
    with open(os.path.join(work, "map.html"), "w") as f:
        f.write('<img src="picture.png" usemap="#m"><map name="m">\n%s\n</map>\n' % "\n".join(areas))
    form = os.path.join(work, "form.txt")
    subprocess.run([hotspotmap, "import-html", os.path.join(work, "map.html"), "--picture", picture,
                    "-o", form], check=True, stderr=subprocess.DEVNULL)
    return picture, form


def timed_export(hotspotmap, command, form, page):
    start = time.monotonic()
    subprocess.run([hotspotmap, command, form, "-o", page], check=True, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def write_peer(work, picture):
    import base64
    with open(picture, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    rects = "".join('<rect x="%d" y="%d" width="4" height="7"><title>spot %d</title></rect>'
                    % ((i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H, i + 1) for i in range(SPOTS))
    page = os.path.join(work, "peer.html")
    with open(page, "w") as f:
        f.write('<!DOCTYPE html><html><head><meta charset="utf-8"><title>peer</title><style>'
                '.m{position:relative;width:%dpx}.m img{display:block;width:100%%}'
                '.m svg{position:absolute;left:0;top:0;width:100%%;height:100%%}'
                'rect{fill:transparent}rect:hover{fill:#ff0}</style></head><body><div class="m">'
                '<img src="data:image/png;base64,%s"><svg viewBox="0 0 %d %d">%s</svg></div>'
                '</body></html>' % (WIDTH, data, WIDTH, HEIGHT, rects))
    return page


def run_page(b, page, ready, points):
    start = time.monotonic()
    b.open(page)
    b.evaluate(ready)
    load = time.monotonic() - start
    b.evaluate(TIMING)
    left, top = b.evaluate("(() => { const r = document.querySelector('svg').getBoundingClientRect();"
                           " return [r.left, r.top]; })()")
    for x, y in points:
        b.mouse("mouseMoved", left + x, top + y)
        b.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))")
    times = b.evaluate("window.__times")
    return load, [t[0] for t in times], [t[1] for t in times]


def main():
    hotspotmap = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    work = tempfile.mkdtemp(prefix="vistrel-web-bench-")
    picture, form = make_map(work, hotspotmap)
    ours = os.path.join(work, "ours.html")
    exports = [timed_export(hotspotmap, "export-web", form, ours) for _ in range(3)]
    html = [timed_export(hotspotmap, "export-html", form, os.path.join(work, "areas.html")) for _ in range(3)]
    peer = write_peer(work, picture)
    rng = random.Random(20000)
    points = [((i % COLUMNS) * CELL_W + 2.5, (i // COLUMNS) * CELL_H + 3.5)
              for i in (rng.randrange(SPOTS) for _ in range(200))]
    pages = {"export-web page": (ours, "document.querySelector('.vistrel-map').vistrel.ready.then(() => true)"),
             "peer (SVG, CSS :hover)": (peer, "true")}
    figures = {name: {"load": [], "first": [], "shown": []} for name in pages}
    b = browser.Browser(WIDTH + 40, HEIGHT + 40)
    try:
        for _ in range(rounds):
            for name, (page, ready) in pages.items():
                load, first, shown = run_page(b, page, ready, points)
                figures[name]["load"].append(load)
                figures[name]["first"] += first
                figures[name]["shown"] += shown
    finally:
        b.close()

    def q(values, share):
        values = sorted(values)
        return values[int(share * (len(values) - 1))]
    print("hot spots: %d on a %d x %d picture" % (SPOTS, WIDTH, HEIGHT))
    print("export-web: %.2f s (median of 3), page %.2f MB" % (statistics.median(exports), os.path.getsize(ours) / 1e6))
    print("export-html: %.2f s (median of 3), page %.2f MB + picture %.0f kB" % (
        statistics.median(html), os.path.getsize(os.path.join(work, "areas.html")) / 1e6,
        os.path.getsize(os.path.join(work, "areas.png")) / 1e3))
    print("peer page %.2f MB" % (os.path.getsize(peer) / 1e6))
    print("| page | load (median) | move to the next frame: median / 95 % | move to that frame rendered: median / 95 % |")
    print("|---|---|---|---|")
    for name, f in figures.items():
        print("| %s | %.0f ms | %.2f / %.2f ms | %.2f / %.2f ms |" % (
            name, statistics.median(f["load"]) * 1000, q(f["first"], 0.5), q(f["first"], 0.95),
            q(f["shown"], 0.5), q(f["shown"], 0.95)))
    print("(%d rounds of %d moves each, interleaved)" % (rounds, len(points)))


if __name__ == "__main__":
    main()
