// Islands inside a country's box taken into its outline: land a player sees in the country's
// colour and aims at answers for it. Each island worth it gets a few vertices of the country's
// budget and a bridge; the mainland outline is cut to what is left.
import { InsideRing, JoinIslands } from './bridges.mjs';
import { HitTester, LeftOut } from './coverage.mjs';
import { OutlineExtents, WholePixelOutline, WithoutClosingPoint } from './hotspots.mjs';
import { StartAtTop } from './outline.mjs';

// What a country's outline may leave out of its colour inside its box: islets, and pixels on
// the outline's edges that the hit test gives to the neighbour.
export const MostLeftOut = 32;
// An island leaving out fewer pixels of the country's colour than this is left as it is.
const WorthABridge = 10;
// An island's outline gets vertices until it leaves out at most this many of its pixels.
const IslandSlack = 2;
const MostIslandVertices = 16;

function WithinBox([x, y, w, h], [X, Y, W, H]) {
  return x >= X && y >= Y && x + w <= X + W && y + h <= Y + H;
}

// The island's outline with the fewest vertices that leaves at most IslandSlack of Pixels out.
function IslandOutline(ring, pixels) {
  const box = OutlineExtents(ring);
  for (let count = 4; count <= MostIslandVertices; count++) {
    let outline;
    try {
      outline = WholePixelOutline(ring, count, box);
    } catch {
      continue;
    }
    const hit = HitTester(outline);
    if (pixels.filter(([x, y]) => !hit(x, y)).length <= IslandSlack) return outline;
  }
  return null;
}

/**
 * The country's outline Plain (traced from Ring, extents Box) with the islands among Pieces
 * (rings in map pixels) taken in where Plain leaves out at least WorthABridge pixels of
 * Own(x, y) (the country's colour) on them; the vertex count stays.
 */
export function OutlineWithIslands(ring, plain, pieces, own, box) {
  const left = LeftOut(own, HitTester(plain), box);
  const islands = [];
  for (const piece of pieces) {
    if (!WithinBox(OutlineExtents(piece), box)) continue;
    const on = left.filter(([x, y]) => InsideRing(piece, [x, y]));
    if (on.length < WorthABridge) continue;
    const outline = IslandOutline(piece, on);
    if (outline) islands.push(outline);
  }
  if (islands.length === 0) return plain;
  const mainCount = plain.length - islands.reduce((n, island) => n + island.length + 2, 0);
  return StartAtTop(JoinIslands(WholePixelOutline(ring, mainCount, box), islands));
}

/**
 * The outlines with their countries' islands taken in. Rings: the traced rings; Pieces[i]: the
 * other land of country i as rings; Own(i): whether pixel (x, y) is drawn in country i's colour.
 */
export function TakeInIslands(outlines, rings, pieces, own) {
  return outlines.map((outline, i) => (outline.country.fractional ? outline : {
    ...outline,
    vertices: OutlineWithIslands(WithoutClosingPoint(rings[i]), outline.vertices, pieces[i], own(i), outline.country.box),
  }));
}

/** How many pixels of its colour inside its box each outline leaves out. */
export function LeftOutCounts(outlines, own) {
  return outlines.map(({ country, vertices }, i) => LeftOut(own(i), HitTester(vertices), country.box).length);
}
