// The generator's pieces that need no map data: outline cutting, extents, filling and lines,
// tints, and the bitmap and form text writers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FourBitBmp } from '../bmp.mjs';
import { Binary, Collection, FloatValue, Ident, List, ObjectText, PictureData, SetOf, Str } from '../formtext.mjs';
import { BuildOutlines, OutlineExtents } from '../hotspots.mjs';
import { ExtremeIndexes, SelfContacts, Simplify, ToPixels } from '../outline.mjs';
import { ColourRegions, Colourise, FillRings, RegionGrid, Sea } from '../raster.mjs';

// A wobbly closed ring around (cx, cy): many points, every one a candidate for dropping.
function WobblyRing(cx, cy, rx, ry, n = 240) {
  return Array.from({ length: n }, (_, k) => {
    const t = (2 * Math.PI * k) / n;
    const r = 1 + 0.08 * Math.sin(7 * t) + 0.03 * Math.sin(23 * t);
    return [cx + rx * r * Math.cos(t), cy + ry * r * Math.sin(t)];
  });
}

test('extents round halves to the even neighbour, as the control does', () => {
  const cases = [
    [[[2.5, 0], [7.5, 0], [5, 3.5]], [2, 0, 6, 4]],
    [[[3.5, 1.5], [5.5, 2.5], [4, 2]], [4, 2, 2, 0]],
    [[[-2.5, -0.5], [0.49, 0.51], [0, 0]], [-2, 0, 2, 1]],
  ];
  for (const [points, expected] of cases) assert.deepEqual(OutlineExtents(points), expected, JSON.stringify(points));
});

test('self contacts: crossings, touching and folding back are found, a plain polygon has none', () => {
  const cases = [
    ['square', [[0, 0], [10, 0], [10, 10], [0, 10]], false],
    ['bow tie', [[0, 0], [10, 10], [10, 0], [0, 10]], true],
    ['vertex on another edge', [[0, 0], [10, 0], [10, 10], [5, 0], [0, 10]], true],
    ['edge folding back on its neighbour', [[0, 0], [10, 0], [5, 0], [5, 5]], true],
    ['concave but simple', [[0, 0], [10, 0], [10, 10], [5, 3], [0, 10]], false],
  ];
  for (const [name, ring, touches] of cases) assert.equal(SelfContacts(ring).length > 0, touches, name);
});

test('cutting a ring keeps its extreme points and never makes it touch itself', () => {
  for (const count of [5, 13, 40]) {
    const ring = WobblyRing(50, 40, 30, 20);
    const cut = Simplify(ring, count);
    assert.equal(cut.length, count);
    assert.deepEqual(OutlineExtents(cut), OutlineExtents(ring));
    for (const i of ExtremeIndexes(ring)) assert.ok(cut.includes(ring[i]), `extreme point ${i} kept`);
    assert.deepEqual(SelfContacts(cut), []);
  }
  // A thin comb: dropping the teeth's tips greedily would cut across the neighbouring teeth.
  const comb = [[0, 0], [40, 0], [40, 10]];
  for (let x = 38; x >= 2; x -= 4) comb.push([x, 10], [x, 2], [x - 1, 2], [x - 1, 10]);
  comb.push([0, 10]);
  assert.deepEqual(SelfContacts(comb), []);
  const cutComb = Simplify(comb, 12);
  assert.equal(cutComb.length, 12);
  assert.deepEqual(SelfContacts(cutComb), []);
  assert.throws(() => Simplify(comb, comb.length + 1), /points/);
});

test('rounding to pixels drops repeats and the spikes land narrower than a pixel leaves', () => {
  // The peninsula from (2, 4) up to (2.2, 7) is 0.2 px wide: it rounds to a path out and back.
  const ring = [[0, 0], [4, 0], [4, 4], [2.2, 4], [2.1, 7], [2, 4.1], [0.2, 4], [0, 3.9]];
  const pixels = ToPixels(ring);
  assert.ok(!pixels.some(([, y]) => y === 7), JSON.stringify(pixels));
  pixels.forEach((p, k) => assert.notDeepEqual(p, pixels[(k + 1) % pixels.length]));
  assert.deepEqual(SelfContacts(pixels), []);
});

test('outlines come out with their count, on their box, on whole pixels unless fractional', () => {
  const whole = { name: 'Whole', box: [10, 20, 60, 40], vertices: 24 };
  const fractional = { name: 'Fractional', box: [164, 252, 4, 5], vertices: 5, fractional: true };
  // The first ring's extremes put on its box edges, as the deformation does.
  const raw = WobblyRing(40, 40, 30, 20);
  const xs = raw.map((p) => p[0]), ys = raw.map((p) => p[1]);
  const [minX, maxX, minY, maxY] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const rings = [
    raw.map(([x, y]) => [10 + ((x - minX) * 60) / (maxX - minX), 20 + ((y - minY) * 40) / (maxY - minY)]),
    WobblyRing(166, 254.5, 2.2, 2.7),
  ];
  const [a, b] = BuildOutlines(rings, [whole, fractional]);
  assert.equal(a.vertices.length, 24);
  assert.deepEqual(OutlineExtents(a.vertices), whole.box);
  assert.ok(a.vertices.every(([x, y]) => Number.isInteger(x) && Number.isInteger(y)));
  assert.equal(b.vertices.length, 5);
  assert.ok(b.vertices.some(([x, y]) => !Number.isInteger(x) || !Number.isInteger(y)));
  // Fractions are whole 64ths, exact in binary.
  assert.ok(b.vertices.flat().every((v) => Number.isInteger(v * 64)));
  // Each starts at its topmost vertex.
  for (const { vertices } of [a, b]) assert.equal(vertices[0][1], Math.min(...vertices.map((p) => p[1])));
});

test('two regions sharing a border neither overlap nor leave a gap', () => {
  const left = [[0.3, 0.3], [5.5, 0.2], [5.37, 9.7], [0.3, 9.6]];
  const right = [[5.5, 0.2], [10.2, 0.4], [10.2, 9.8], [5.37, 9.7]].reverse(); // the other way round
  const one = RegionGrid(12, 12), other = RegionGrid(12, 12);
  FillRings(one, [left], 1);
  FillRings(other, [right], 2);
  for (let y = 1; y <= 9; y++) {
    for (let x = 1; x <= 10; x++) {
      const k = y * 12 + x;
      assert.equal((one.cells[k] === 1) + (other.cells[k] === 2), 1, `pixel (${x}, ${y})`);
    }
  }
  // Outside both: row 0 lies above the top edges except where they dip below 0.3.
  assert.equal(one.cells[11 * 12 + 5], Sea);
});

test('even-odd filling leaves a hole where a ring lies inside another', () => {
  const grid = RegionGrid(10, 10);
  FillRings(grid, [[[0, 0], [9.5, 0], [9.5, 9.5], [0, 9.5]], [[3, 3], [6.5, 3], [6.5, 6.5], [3, 6.5]]], 7);
  assert.equal(grid.cells[1 * 10 + 1], 7);
  assert.equal(grid.cells[4 * 10 + 4], Sea);
});

test('lines: one pixel where regions meet, coast where land meets sea', () => {
  // Columns 0-2 sea, 3-5 region 1, 6-9 region 2.
  const grid = RegionGrid(10, 3);
  for (let y = 0; y < 3; y++) for (let x = 3; x < 10; x++) grid.cells[y * 10 + x] = x < 6 ? 1 : 2;
  const pixels = Colourise(grid, (r) => 10 + r, { border: 8, coast: 9 });
  for (let y = 0; y < 3; y++) {
    const row = [...pixels.subarray(y * 10, y * 10 + 10)];
    assert.deepEqual(row, [10, 10, 10, 9, 11, 8, 12, 12, 12, 12], `row ${y}`);
  }
});

test('tints: touching regions differ; too few colours is an error, not a clash', () => {
  const regions = [1, 2, 3, 4, 5];
  const cycle = [[1, 2], [2, 3], [3, 4], [4, 5], [5, 1]]; // an odd cycle needs three colours
  const colour = ColourRegions(regions, cycle, 3);
  for (const [a, b] of cycle) assert.notEqual(colour.get(a), colour.get(b));
  assert.throws(() => ColourRegions(regions, cycle, 2), /colours/);
});

test('4-bit bitmap: headers, colour table in blue-green-red order, rows bottom-up, left pixel high', () => {
  const palette = Array.from({ length: 16 }, (_, i) => [i, 100 + i, 200 + i]);
  const pixels = Uint8Array.from([1, 2, 3, 4, 5, 6]); // 3 x 2, top row first
  const b = FourBitBmp(3, 2, pixels, palette);
  assert.equal(b.length, 14 + 40 + 64 + 2 * 4);
  assert.deepEqual([b.toString('latin1', 0, 2), b.readUInt32LE(2), b.readUInt32LE(10)], ['BM', b.length, 118]);
  assert.deepEqual([b.readInt32LE(18), b.readInt32LE(22), b.readUInt16LE(28)], [3, 2, 4]);
  assert.deepEqual([...b.subarray(54 + 4 * 5, 54 + 4 * 6)], [205, 105, 5, 0]);
  assert.deepEqual([...b.subarray(118, 126)], [0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0]);
  assert.equal(FourBitBmp(400, 407, new Uint8Array(400 * 407), palette).length, 81518);
  assert.throws(() => FourBitBmp(1, 1, Uint8Array.from([16]), palette), /index/);
});

test('form text in the layout the converter writes', () => {
  const text = ObjectText({
    name: 'Form1',
    className: 'TForm1',
    props: [['Caption', Str("It's")], ['Font.Style', SetOf(['fsBold', 'fsUnderline'])]],
    children: [{
      name: 'Map1',
      className: 'TMap',
      props: [
        ['Spots', Collection([[['ShapeType', Ident('stPolygon')], ['Points', List([2, 0, FloatValue(224), FloatValue(-0.015625)])]], []])],
        ['Picture.Data', Binary(PictureData('TBitmap', Buffer.alloc(30, 0xab)))],
      ],
    }],
  });
  assert.equal(text, [
    'object Form1: TForm1',
    "  Caption = 'It''s'",
    '  Font.Style = [fsBold, fsUnderline]',
    '  object Map1: TMap',
    '    Spots = <',
    '      item',
    '        ShapeType = stPolygon',
    '        Points = (',
    '          2',
    '          0',
    '          224.0',
    '          -0.015625)',
    '      end',
    '      item',
    '      end>',
    '    Picture.Data = {',
    `      07544269746D61701E000000${'AB'.repeat(20)}`,
    `      ${'AB'.repeat(10)}}`,
    '  end',
    'end',
    '',
  ].join('\n'));
  for (const bad of [NaN, 1e20, 1e-7]) {
    assert.throws(() => ObjectText({ name: 'A', className: 'TA', props: [['F', FloatValue(bad)]] }), /float/);
  }
});
