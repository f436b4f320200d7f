// Hot-spot outlines: a country's traced ring cut down to a given number of vertices
// (Visvalingam-Whyatt: drop the vertex whose triangle with its neighbours is smallest), never
// dropping the four points that give the outline its extents, never letting the outline cross
// itself.

function Orientation(a, b, c) {
  const v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

function Between(a, b, p) {
  return Math.min(a[0], b[0]) <= p[0] && p[0] <= Math.max(a[0], b[0]) &&
    Math.min(a[1], b[1]) <= p[1] && p[1] <= Math.max(a[1], b[1]);
}

/** Whether segments ab and cd have any point in common. */
export function SegmentsTouch(a, b, c, d) {
  const o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
  const o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 !== o2 && o3 !== o4) return true;
  return (o1 === 0 && Between(a, b, c)) || (o2 === 0 && Between(a, b, d)) ||
    (o3 === 0 && Between(c, d, a)) || (o4 === 0 && Between(c, d, b));
}

function Same(p, q) {
  return p[0] === q[0] && p[1] === q[1];
}

/** Pairs of edges (by index of their first vertex) that touch other than at a shared end. */
export function SelfContacts(ring) {
  const n = ring.length;
  const found = [];
  for (let i = 0; i < n; i++) {
    for (let j = i + 1; j < n; j++) {
      const a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
      const adjacent = j === i + 1 || (i === 0 && j === n - 1);
      if (!adjacent) {
        if (SegmentsTouch(a, b, c, d)) found.push([i, j]);
      } else {
        // Neighbouring edges meet at their shared vertex; they must not fold back on each other.
        const [p, shared, q] = j === i + 1 ? [a, b, d] : [c, a, b];
        if (FoldsBack(p, shared, q)) found.push([i, j]);
      }
    }
  }
  return found;
}

function Area2(a, b, c) {
  return Math.abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

// Index of the first point with the smallest key.
function ArgBest(points, key) {
  let best = 0;
  for (let i = 1; i < points.length; i++) if (key(points[i]) < key(points[best])) best = i;
  return best;
}

/** Indexes of the leftmost, rightmost, topmost and bottommost points. */
export function ExtremeIndexes(points) {
  return new Set([
    ArgBest(points, (p) => p[0]),
    ArgBest(points, (p) => -p[0]),
    ArgBest(points, (p) => p[1]),
    ArgBest(points, (p) => -p[1]),
  ]);
}

// Whether edges shared-a and shared-b, meeting at Shared, run along each other from there.
function FoldsBack(a, shared, b) {
  const dot = (a[0] - shared[0]) * (b[0] - shared[0]) + (a[1] - shared[1]) * (b[1] - shared[1]);
  return Orientation(a, shared, b) === 0 && dot > 0;
}

// Whether dropping vertex i (between p and q in the linked ring) keeps the ring simple: the new
// edge p-q touches no other edge except its neighbours at its own ends, and does not fold back
// along them.
function DropKeepsSimple(points, prevOf, nextOf, i) {
  const p = points[prevOf[i]], q = points[nextOf[i]];
  if (Same(p, q)) return false;
  if (FoldsBack(points[prevOf[prevOf[i]]], p, q) || FoldsBack(p, q, points[nextOf[nextOf[i]]])) return false;
  // Every edge from q's successor round to the one ending at p's predecessor.
  for (let k = nextOf[nextOf[i]]; nextOf[k] !== prevOf[i]; k = nextOf[k]) {
    if (SegmentsTouch(p, q, points[k], points[nextOf[k]])) return false;
  }
  return true;
}

/**
 * Cuts the closed ring Points (no repeated closing point) down to Count vertices. Raises an
 * error when that cannot be done without dropping an extreme point or crossing the outline.
 */
export function Simplify(points, count) {
  const n = points.length;
  if (n < count) throw new Error(`only ${n} points, ${count} wanted`);
  const keep = ExtremeIndexes(points);
  const prevOf = points.map((_, i) => (i + n - 1) % n);
  const nextOf = points.map((_, i) => (i + 1) % n);
  const alive = new Array(n).fill(true);
  let left = n;
  while (left > count) {
    let best = -1;
    const candidates = [];
    for (let i = 0; i < n; i++) {
      if (!alive[i] || keep.has(i)) continue;
      candidates.push([Area2(points[prevOf[i]], points[i], points[nextOf[i]]), i]);
    }
    candidates.sort((u, v) => u[0] - v[0] || u[1] - v[1]);
    for (const [, i] of candidates) {
      if (DropKeepsSimple(points, prevOf, nextOf, i)) {
        best = i;
        break;
      }
    }
    if (best < 0) throw new Error(`stuck at ${left} vertices: every drop would cross the outline`);
    alive[best] = false;
    nextOf[prevOf[best]] = nextOf[best];
    prevOf[nextOf[best]] = prevOf[best];
    left--;
  }
  return points.filter((_, i) => alive[i]);
}

/** The ring rounded to whole pixels, without repeated neighbours, without a closing copy of
    its first point, and without the zero-width spikes rounding leaves where land narrows below
    a pixel (a path out and back along the same pixels). */
export function ToPixels(ring) {
  let out = ring.map(([x, y]) => [Math.round(x), Math.round(y)]);
  for (let changed = true; changed;) {
    changed = false;
    const kept = [];
    for (const p of out) {
      if (kept.length && Same(kept[kept.length - 1], p)) continue;
      kept.push(p);
      // Drop a middle vertex the path turns back at: b in a-b-c with c on the way back to a.
      while (kept.length >= 3 && FoldsBack(kept[kept.length - 3], kept[kept.length - 2], kept[kept.length - 1])) {
        kept.splice(kept.length - 2, 1);
        changed = true;
        if (Same(kept[kept.length - 2], kept[kept.length - 1])) kept.pop();
      }
    }
    while (kept.length > 1 && Same(kept[0], kept[kept.length - 1])) kept.pop();
    // Rotate by one so the turn at the ring's start is looked at on the next pass.
    if (kept.length > 3) kept.push(kept.shift());
    if (kept.length !== out.length) changed = true;
    out = kept;
  }
  return out;
}

/** The ring started at its topmost vertex (leftmost among equals), keeping its direction. */
export function StartAtTop(ring) {
  const start = ArgBest(ring, (p) => p[1] * 1e6 + p[0]);
  return [...ring.slice(start), ...ring.slice(0, start)];
}
