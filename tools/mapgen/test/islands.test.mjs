// Islands taken into an outline along a bridge: the hit test the generator shares with the
// control, cutting an outline at its bridges, what makes a bridge unfit, and joining islands.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { BridgeFaults, JoinIslands, SplitBridges } from '../bridges.mjs';
import { HitTester } from '../coverage.mjs';
import { OutlineExtents, WholePixelOutline } from '../hotspots.mjs';
import { OutlineWithIslands } from '../islands.mjs';

// A mainland square (0..20) and an island square (30..36, 3..9), to the right of it.
const mainland = [[0, 0], [20, 0], [20, 20], [0, 20]];
const island = [[30, 3], [36, 3], [36, 9], [30, 9]];
// Bridged from mainland (20, 4) to island (30, 3): dx 10, dy -1, no whole pixel in between.
const bridged = [[0, 0], [20, 0], [20, 4], [30, 3], [36, 3], [36, 9], [30, 9], [30, 3], [20, 4], [20, 20], [0, 20]];

test('the hit test takes the land on both sides of a bridge and none of the sea under it', () => {
  const hit = HitTester(bridged);
  const cases = [
    ['mainland', [10, 10], true], ['island', [33, 6], true], ['sea between', [25, 8], false],
    ['sea below the island', [33, 15], false], ['outside the box', [40, 5], false],
  ];
  for (const [name, [x, y], expected] of cases) assert.equal(hit(x, y), expected, name);
  // A bridge through a whole pixel: exactly one of its two edges counts there, so the control
  // answers at that point of the sea. The generator never makes one.
  const through = [[0, 0], [20, 0], [20, 4], [30, 8], [36, 8], [36, 14], [30, 14], [30, 8], [20, 4], [20, 20], [0, 20]];
  assert.equal(HitTester(through)(25, 6), true);
  assert.deepEqual(BridgeFaults(through), ['bridge 0 passes through a whole pixel']);
});

test('an outline is cut at its bridges into its rings', () => {
  const { rings, bridges } = SplitBridges(bridged);
  // Each ring starts at its end of the bridge.
  assert.deepEqual(rings, [[[20, 4], [20, 20], [0, 20], [0, 0], [20, 0]], island]);
  assert.deepEqual(bridges, [[[20, 4], [30, 3]]]);
  assert.deepEqual(SplitBridges(mainland), { rings: [mainland], bridges: [] });
});

test('bridge faults: crossings, nesting and spikes are found, a fit bridge has none', () => {
  const cases = [
    ['fit bridge', bridged, []],
    ['plain square', mainland, []],
    // Bridged from (20, 14) to (36, 3): the bridge cuts through the island.
    ['bridge across the island', [[0, 0], [20, 0], [20, 14], [36, 3], [36, 9], [30, 9], [30, 3], [36, 3], [20, 14], [20, 20], [0, 20]],
      ['bridge 0 meets a ring']],
    ['island inside the mainland', [[0, 0], [20, 0], [20, 5], [16, 4], [16, 10], [12, 10], [12, 4], [16, 4], [20, 5], [20, 20], [0, 20]],
      ['rings 0 and 1 nest']],
    ['spike out and back', [[0, 0], [20, 0], [30, 3], [20, 0], [20, 20], [0, 20]], ['ring 1 has 0 vertices']],
  ];
  for (const [name, outline, faults] of cases) assert.deepEqual(BridgeFaults(outline), faults, name);
});

test('islands are joined by the shortest fit bridge, the count growing by the island and two', () => {
  const joined = JoinIslands(mainland, [island]);
  assert.equal(joined.length, mainland.length + island.length + 2);
  assert.deepEqual(BridgeFaults(joined), []);
  assert.deepEqual(SplitBridges(joined).bridges, [[[20, 0], [30, 3]]]);
  // A lake's island: every bridge would leave it nested in the mainland.
  assert.throws(() => JoinIslands(mainland, [[[5, 5], [8, 5], [8, 8], [5, 8]]]), /no bridge/);
});

// The points of the ring's corners with a point every pixel in between.
function Dense(corners) {
  return corners.flatMap((p, k) => {
    const q = corners[(k + 1) % corners.length];
    const steps = Math.max(Math.abs(q[0] - p[0]), Math.abs(q[1] - p[1]));
    return Array.from({ length: steps }, (_, s) => [p[0] + ((q[0] - p[0]) * s) / steps, p[1] + ((q[1] - p[1]) * s) / steps]);
  });
}

test('an island in the box the outline leaves out is taken in, keeping the count and the box', () => {
  // A mainland shaped like a C around a bay, with an island of 9 x 12 in the bay.
  const box = [0, 0, 60, 40];
  const ring = Dense([[0, 0], [60, 0], [60, 6], [10, 6], [10, 34], [60, 34], [60, 40], [0, 40]]);
  const piece = Dense([[31, 13], [40, 13], [40, 25], [31, 25]]);
  const own = (x, y) => (x > 0 && x < 60 && y > 0 && y < 40) && (y < 6 || y > 34 || x < 10 || (x > 31 && x < 40 && y > 13 && y < 25));
  const plain = WholePixelOutline(ring, 16, box);
  assert.ok(!HitTester(plain)(35, 20));
  const outline = OutlineWithIslands(ring, plain, [piece], own, box);
  assert.equal(outline.length, 16);
  assert.deepEqual(OutlineExtents(outline), box);
  assert.deepEqual(BridgeFaults(outline), []);
  assert.equal(SplitBridges(outline).bridges.length, 1);
  const hit = HitTester(outline);
  assert.deepEqual([[35, 20], [5, 20], [30, 3], [20, 20], [50, 10]].map(([x, y]) => hit(x, y)), [true, true, true, false, false]);
  // An island too small to be worth a bridge is left as it is.
  const islet = Dense([[30, 18], [33, 18], [33, 21], [30, 21]]);
  assert.deepEqual(OutlineWithIslands(ring, plain, [islet], (x, y) => own(x, y) || (x > 30 && x < 33 && y > 18 && y < 21), box), plain);
});
