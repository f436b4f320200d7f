// Drawing the map: land regions filled into a grid of region numbers, then coast and border
// lines taken from where regions meet, then palette indexes. Pixel (i, j) stands for the point
// (i, j), the point the control's hit test uses for it.

export const Sea = 0;

/** A width x height grid of region numbers, all sea. */
export function RegionGrid(width, height) {
  return { width, height, cells: new Int32Array(width * height) };
}

/**
 * Fills the rings (arrays of [x, y]) with the even-odd rule into Grid as Region. A pixel is
 * inside when an odd number of edges cross its row to its left; an edge counts for the rows
 * from its upper end up to but not including its lower end, and the crossing is computed the
 * same way whichever way the edge runs, so two regions sharing a border neither overlap nor
 * leave a gap.
 */
export function FillRings(grid, rings, region) {
  const { width, height, cells } = grid;
  const edges = [];
  let top = Infinity, bottom = -Infinity;
  for (const ring of rings) {
    for (let i = 0; i < ring.length; i++) {
      const p = ring[i];
      const q = ring[(i + 1) % ring.length];
      if (p[1] === q[1]) continue;
      const [a, b] = p[1] < q[1] ? [p, q] : [q, p];
      edges.push({ a, b, slope: (b[0] - a[0]) / (b[1] - a[1]) });
      top = Math.min(top, a[1]);
      bottom = Math.max(bottom, b[1]);
    }
  }
  const firstRow = Math.max(0, Math.ceil(top));
  const lastRow = Math.min(height - 1, Math.floor(bottom));
  const crossings = [];
  for (let y = firstRow; y <= lastRow; y++) {
    crossings.length = 0;
    for (const { a, b, slope } of edges) {
      if (a[1] <= y && y < b[1]) crossings.push(a[0] + (y - a[1]) * slope);
    }
    crossings.sort((u, v) => u - v);
    for (let k = 0; k + 1 < crossings.length; k += 2) {
      const from = Math.max(0, Math.ceil(crossings[k]));
      const to = Math.min(width - 1, Math.ceil(crossings[k + 1]) - 1);
      for (let x = from; x <= to; x++) cells[y * width + x] = region;
    }
  }
}

/**
 * Which land regions touch: a pair for every two regions whose pixels lie within Reach pixels
 * of each other (Reach above 1 also pairs countries facing each other across a narrow sea).
 */
export function TouchingRegions(grid, reach) {
  const { width, height, cells } = grid;
  const pairs = new Set();
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const r = cells[y * width + x];
      if (r === Sea) continue;
      for (let dy = 0; dy <= reach; dy++) {
        for (let dx = -reach; dx <= reach; dx++) {
          if (dy === 0 && dx <= 0) continue;
          const nx = x + dx, ny = y + dy;
          if (nx < 0 || nx >= width || ny >= height) continue;
          const s = cells[ny * width + nx];
          if (s !== Sea && s !== r) pairs.add(r < s ? `${r},${s}` : `${s},${r}`);
        }
      }
    }
  }
  return [...pairs].map((k) => k.split(',').map(Number));
}

/**
 * Palette indexes of the picture: each region in its colour, and a one-pixel line where two
 * regions meet (Border) or land meets sea (Coast). A border is drawn on the pixel whose right
 * or lower neighbour differs, so every meeting gives one line of one pixel, not two; a coast on
 * the land pixel next to the sea.
 */
export function Colourise(grid, colourOfRegion, { border, coast }) {
  const { width, height, cells } = grid;
  const pixels = new Uint8Array(width * height);
  // Beyond the picture's edge the land goes on: no line along the frame.
  const at = (x, y) => cells[Math.min(Math.max(y, 0), height - 1) * width + Math.min(Math.max(x, 0), width - 1)];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const r = at(x, y);
      let colour = colourOfRegion(r);
      if (r !== Sea) {
        const right = at(x + 1, y);
        const down = at(x, y + 1);
        const left = at(x - 1, y);
        const up = at(x, y - 1);
        if (right === Sea || down === Sea || left === Sea || up === Sea) colour = coast;
        else if (right !== r || down !== r) colour = border;
      }
      pixels[y * width + x] = colour;
    }
  }
  return pixels;
}

/**
 * Gives each region in Regions one of Count colours so that no two touching regions share one:
 * the most constrained region first, each taking the least used colour still free.
 */
export function ColourRegions(regions, touching, count) {
  const neighbours = new Map(regions.map((r) => [r, new Set()]));
  for (const [a, b] of touching) {
    if (neighbours.has(a) && neighbours.has(b)) {
      neighbours.get(a).add(b);
      neighbours.get(b).add(a);
    }
  }
  const colour = new Map();
  const used = new Array(count).fill(0);
  while (colour.size < regions.length) {
    let next = null, nextScore = -1;
    for (const r of regions) {
      if (colour.has(r)) continue;
      const taken = new Set([...neighbours.get(r)].filter((n) => colour.has(n)).map((n) => colour.get(n)));
      const score = taken.size * 1000 + neighbours.get(r).size;
      if (score > nextScore) {
        next = r;
        nextScore = score;
      }
    }
    const taken = new Set([...neighbours.get(next)].filter((n) => colour.has(n)).map((n) => colour.get(n)));
    let choice = -1;
    for (let c = 0; c < count; c++) {
      if (!taken.has(c) && (choice < 0 || used[c] < used[choice])) choice = c;
    }
    if (choice < 0) throw new Error(`region ${next}: all ${count} colours taken by its neighbours`);
    colour.set(next, choice);
    used[choice]++;
  }
  return colour;
}
