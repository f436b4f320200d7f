// The quiz's hot-spot outlines, cut from the countries' traced rings, and the extents the control
// derives from them.
import { BridgeFaults } from './bridges.mjs';
import { SelfContacts, Simplify, StartAtTop, ToPixels } from './outline.mjs';

// Fractional vertices are kept to this fraction of a pixel: exact in binary, so the stored
// coordinates are short decimals that survive every float conversion unchanged.
const Fraction = 64;

export function RoundHalfEven(v) {
  const r = Math.round(v);
  return (Math.abs(v % 1) === 0.5 && r % 2 !== 0 ? r - 1 : r) + 0; // + 0: no negative zero
}

/** X, Y, Width and Height as the control derives them from an outline's vertices. */
export function OutlineExtents(points) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const X = RoundHalfEven(Math.min(...xs));
  const Y = RoundHalfEven(Math.min(...ys));
  return [X, Y, RoundHalfEven(Math.max(...xs)) - X, RoundHalfEven(Math.max(...ys)) - Y];
}

export function WithoutClosingPoint(ring) {
  const last = ring[ring.length - 1];
  return last[0] === ring[0][0] && last[1] === ring[0][1] ? ring.slice(0, -1) : ring;
}

// Rounding a cut-down ring to whole pixels can merge neighbouring vertices or make it touch
// itself where land is under a pixel wide. Cut to a few vertices more than wanted, round,
// tidy, then cut the pixel ring to the count; the first that comes out simple is taken.
export function WholePixelOutline(ring, count, box) {
  for (let spare = 0; spare <= 40; spare++) {
    const pixels = ToPixels(Simplify(ring, count + spare));
    if (pixels.length < count) continue;
    let outline;
    try {
      outline = Simplify(pixels, count);
    } catch {
      continue;
    }
    if (SelfContacts(outline).length === 0 && OutlineExtents(outline).join() === box.join()) return outline;
  }
  throw new Error(`no simple outline of ${count} whole-pixel vertices found`);
}

/** Each quiz country's outline: its traced ring cut to the country's vertex count. */
export function BuildOutlines(rings, quiz) {
  return quiz.map((country, i) => {
    const ring = WithoutClosingPoint(rings[i]);
    const vertices = country.fractional
      ? Simplify(ring, country.vertices).map(([x, y]) => [
        Math.round(x * Fraction) / Fraction, Math.round(y * Fraction) / Fraction])
      : WholePixelOutline(ring, country.vertices, country.box);
    return { country, vertices: StartAtTop(vertices) };
  });
}

/** Every way the outlines miss what the quiz needs; empty when they meet it. */
export function OutlineFaults(outlines) {
  const faults = [];
  for (const { country, vertices } of outlines) {
    const say = (what) => faults.push(`${country.name}: ${what}`);
    if (vertices.length !== country.vertices) say(`${vertices.length} vertices, ${country.vertices} wanted`);
    const extents = OutlineExtents(vertices);
    if (extents.join() !== country.box.join()) say(`extents ${extents} instead of ${country.box}`);
    const whole = vertices.every(([x, y]) => Number.isInteger(x) && Number.isInteger(y));
    if (!country.fractional && !whole) say('vertices off whole pixels');
    if (country.fractional && whole) say('no fractional vertices');
    vertices.forEach((p, k) => {
      const q = vertices[(k + 1) % vertices.length];
      if (p[0] === q[0] && p[1] === q[1]) say(`vertex ${k} repeats the next`);
    });
    for (const fault of BridgeFaults(vertices)) say(fault);
  }
  return faults;
}
