// Bridges: an island taken into a country's outline along two coincident edges, out from a
// vertex of the outline to a vertex of the island's ring and, after going round the island, back.
// The crossings of the two edges cancel, so the outline answers for the mainland and the island
// and for none of the sea the bridge spans (see BridgeFaults for the one exception avoided).
import { SelfContacts, SegmentsTouch } from './outline.mjs';

const Same = (p, q) => p[0] === q[0] && p[1] === q[1];

function Cyclic(ring, start, length) {
  return Array.from({ length }, (_, k) => ring[(start + k) % ring.length]);
}

/**
 * The ring cut at its bridges: edges i (a to b) and j (b to a). Returns the rings left (each
 * without the bridge's repeated ends) and the bridges as [a, b].
 */
export function SplitBridges(ring) {
  const n = ring.length;
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      if (j === i || !Same(ring[i], ring[(j + 1) % n]) || !Same(ring[(i + 1) % n], ring[j])) continue;
      const inner = SplitBridges(Cyclic(ring, i + 1, (j - i - 1 + n) % n));
      const outer = SplitBridges(Cyclic(ring, j + 1, (i - j - 1 + n) % n));
      return {
        rings: [...outer.rings, ...inner.rings],
        bridges: [...outer.bridges, [ring[i], ring[(i + 1) % n]], ...inner.bridges],
      };
    }
  }
  return { rings: [ring], bridges: [] };
}

function Edges(ring) {
  return ring.map((p, k) => [p, ring[(k + 1) % ring.length]]);
}

/** Whether the point lies inside the ring by the even-odd rule (for a point not on the ring). */
export function InsideRing(ring, [x, y]) {
  let inside = false;
  for (const [[ax, ay], [bx, by]] of Edges(ring)) {
    if ((ay > y) !== (by > y) && x < ax + ((y - ay) * (bx - ax)) / (by - ay)) inside = !inside;
  }
  return inside;
}

function Gcd(a, b) {
  return b === 0 ? Math.abs(a) : Gcd(b, a % b);
}

// Whether the bridge ab meets edge cd anywhere but at a shared end, or runs along it from there.
function BridgeMeetsEdge([a, b], [c, d]) {
  const ends = [a, b].filter((e) => Same(e, c) || Same(e, d));
  if (ends.length === 0) return SegmentsTouch(a, b, c, d);
  const [e] = ends;
  const far = Same(e, a) ? b : a, other = Same(e, c) ? d : c;
  const cross = (far[0] - e[0]) * (other[1] - e[1]) - (far[1] - e[1]) * (other[0] - e[0]);
  const dot = (far[0] - e[0]) * (other[0] - e[0]) + (far[1] - e[1]) * (other[1] - e[1]);
  return ends.length === 2 || (cross === 0 && dot > 0);
}

/**
 * Every way the outline misses being rings joined by bridges: a ring touching itself or
 * another, a ring inside another (even-odd would make it a hole), a bridge meeting a ring or
 * another bridge anywhere but at its ends, or a bridge with a whole pixel strictly between its
 * ends (the control's hit test answers at such a point of the sea). Empty when none.
 */
export function BridgeFaults(outline) {
  const { rings, bridges } = SplitBridges(outline);
  const faults = [];
  rings.forEach((ring, k) => {
    if (ring.length < 3) faults.push(`ring ${k} has ${ring.length} vertices`);
    else if (SelfContacts(ring).length) faults.push(`ring ${k} touches itself`);
  });
  for (let k = 0; k < rings.length; k++) {
    for (let l = k + 1; l < rings.length; l++) {
      if (rings[k].length < 3 || rings[l].length < 3) continue;
      const touch = Edges(rings[k]).some(([a, b]) => Edges(rings[l]).some(([c, d]) => SegmentsTouch(a, b, c, d)));
      if (touch) faults.push(`rings ${k} and ${l} touch`);
      else if (InsideRing(rings[k], rings[l][0]) || InsideRing(rings[l], rings[k][0])) faults.push(`rings ${k} and ${l} nest`);
    }
  }
  bridges.forEach((bridge, k) => {
    const [a, b] = bridge;
    if (rings.some((ring) => Edges(ring).some((edge) => BridgeMeetsEdge(bridge, edge)))) faults.push(`bridge ${k} meets a ring`);
    if (bridges.some((other, l) => l !== k && BridgeMeetsEdge(bridge, other))) faults.push(`bridge ${k} meets another bridge`);
    const dx = b[0] - a[0], dy = b[1] - a[1];
    if (dy !== 0 && Gcd(dx, dy) > 1) faults.push(`bridge ${k} passes through a whole pixel`);
  });
  return faults;
}

/**
 * Main with each island joined by a bridge: the shortest one from a vertex of Main to a vertex
 * of the island that BridgeFaults accepts, no two from the same vertex of Main. Raises an error
 * when an island cannot be joined.
 */
export function JoinIslands(main, islands) {
  const attached = main.map(() => []);
  const joined = () => main.flatMap((p, i) => [p, ...attached[i].flat()]);
  for (const island of islands) {
    const pairs = [];
    main.forEach((a, i) => island.forEach((b, j) => pairs.push([Math.hypot(b[0] - a[0], b[1] - a[1]), i, j])));
    pairs.sort((u, v) => u[0] - v[0] || u[1] - v[1] || u[2] - v[2]);
    const fits = pairs.find(([, i, j]) => {
      if (attached[i].length) return false;
      attached[i] = [[...island.slice(j), ...island.slice(0, j), island[j], main[i]]];
      const ok = BridgeFaults(joined()).length === 0;
      if (!ok) attached[i] = [];
      return ok;
    });
    if (!fits) throw new Error(`no bridge to the island at (${island[0]}) fits`);
  }
  return joined();
}
