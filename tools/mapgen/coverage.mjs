// Which map pixels an outline answers for, decided as the control's hit test decides it.
import { OutlineExtents, RoundHalfEven } from './hotspots.mjs';

// The far end of the control's test segment along the pointer's row.
const RayEndX = 1000;

// The side of line ab that c lies on, as the control takes it: points on the line count as -1.
function Side(a, b, c) {
  return (b[0] - a[0]) * (c[1] - a[1]) > (b[1] - a[1]) * (c[0] - a[0]) ? 1 : -1;
}

/**
 * A test (x, y) => whether the control's hit test answers there for the outline: inside its
 * box, and its edges cross the segment from (x, y) to (1000, y) (to just past the box where
 * the box spans x = 1000) an odd number of times, with the vertices rounded half to even.
 * A vertex on the row counts as above it. A point on an edge counts as crossing it when the
 * segment's far end lies on the edge's left: of two edges running along each other in
 * opposite directions (a bridge), exactly one counts at a point on them.
 */
export function HitTester(points) {
  const v = points.map(([x, y]) => [RoundHalfEven(x), RoundHalfEven(y)]);
  const [X, Y, W, H] = OutlineExtents(points);
  const endX = RayEndX >= X && RayEndX <= X + W ? X + W + 1 : RayEndX;
  return (x, y) => {
    if (v.length < 3 || x < X || x > X + W || y < Y || y > Y + H) return false;
    const p = [x, y], q = [endX, y];
    let crossings = 0;
    for (let k = 0; k < v.length; k++) {
      const from = v[k], to = v[(k + 1) % v.length];
      if (Side(p, q, from) !== Side(p, q, to) && Side(from, to, p) !== Side(from, to, q)) crossings++;
    }
    return crossings % 2 === 1;
  };
}

/** The pixels [x, y] within Box (edges included) where Own(x, y) holds and Hit(x, y) does not. */
export function LeftOut(own, hit, box) {
  const [X, Y, W, H] = box;
  const left = [];
  for (let y = Y; y <= Y + H; y++) for (let x = X; x <= X + W; x++) if (own(x, y) && !hit(x, y)) left.push([x, y]);
  return left;
}

/**
 * Draws the border line over every pixel of a land fill (a quiz country's tint or other land)
 * that answers a click for a country it is not part of: the outlines, cut down to their vertex
 * counts, cross a border here and there by a pixel or two, and a player who clicks a country's
 * own colour must get that country. Outlines later in the list answer first, as in the control.
 * Returns how many pixels it drew over.
 */
export function LineOverStrays({ pixels, grid }, outlines, { border, firstLand }, regionOf) {
  const { width, height, cells } = grid;
  const hits = outlines.map(({ vertices }) => HitTester(vertices));
  let drawn = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const k = y * width + x;
      if (pixels[k] < firstLand) continue;
      let answer = -1;
      for (let i = hits.length - 1; i >= 0 && answer < 0; i--) if (hits[i](x, y)) answer = i;
      if (answer >= 0 && cells[k] !== regionOf(answer)) {
        pixels[k] = border;
        drawn++;
      }
    }
  }
  return drawn;
}
