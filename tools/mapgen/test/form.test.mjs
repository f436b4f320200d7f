// The committed quiz form file: the window's content, the 34 hot spots against the quiz's
// table, and the map picture under them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { BridgeFaults, SplitBridges } from '../bridges.mjs';
import { QuizCountries } from '../countries.mjs';
import { HitTester } from '../coverage.mjs';
import { OutlineExtents } from '../hotspots.mjs';
import { PaletteIndex } from '../palette.mjs';
import { ReadForm } from './formreader.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const form = ReadForm(fs.readFileSync(path.join(here, '..', '..', '..', 'quiz', 'Unit2.txt'), 'latin1'));
const child = (name) => form.children.find((c) => c.name === name);
const map = child('Vistrel1');
const items = map.props.get('HotSpots').items;

function Outline(item) {
  const [count, angle, ...coordinates] = item.get('PolyPoints');
  const points = [];
  for (let k = 0; k < coordinates.length; k += 2) points.push([Number(coordinates[k]), Number(coordinates[k + 1])]);
  return { count, angle, points, floats: coordinates.every((c) => c.isFloat) };
}

// The picture's file out of the picture data (length byte, class name, size, file).
function PictureFile() {
  const data = map.props.get('Picture.Data');
  const className = data.subarray(1, 1 + data[0]).toString('latin1');
  const size = data.readUInt32LE(1 + data[0]);
  return { className, size, file: data.subarray(5 + data[0]) };
}

// Palette index of pixel (x, y), top row first, of the 4-bit bitmap.
function PixelReader(file) {
  const width = file.readInt32LE(18), height = file.readInt32LE(22), offBits = file.readUInt32LE(10);
  const rowBytes = Math.ceil((width * 4) / 32) * 4;
  return (x, y) => {
    const byte = file[offBits + (height - 1 - y) * rowBytes + (x >> 1)];
    return x & 1 ? byte & 15 : byte >> 4;
  };
}

test('window and components as the quiz lays them out', () => {
  assert.equal(`${form.name}: ${form.className}`, 'Form2: TForm2');
  assert.deepEqual(form.children.map((c) => `${c.name}: ${c.className}`), [
    'lblQuestion: TLabel', 'Label2: TLabel', 'lblScore: TLabel', 'Label1: TLabel', 'Label3: TLabel',
    'Vistrel1: TVistrel', 'Button2: TButton']);
  assert.equal(form.props.get('Caption').string, 'Corvella');
  assert.deepEqual([form.props.get('ClientWidth'), form.props.get('ClientHeight')], [416, 568]);
  const bounds = (c) => ['Left', 'Top', 'Width', 'Height'].map((p) => c.props.get(p));
  assert.deepEqual(bounds(map), [8, 95, 400, 407]);
  assert.deepEqual(bounds(child('Button2')), [8, 8, 161, 25]);
  assert.equal(child('Button2').props.get('Caption').string, 'Start new quiz');
  assert.equal(child('Label2').props.get('Caption').string, 'Score:');
  assert.equal(child('Label3').props.get('OnClick').ident, 'Label3Click');
  assert.equal(map.props.get('OnHotSpotClick').ident, 'Vistrel1HotSpotClick');
  assert.equal(map.props.get('Version').string, '1.5.0.0');
});

test('hot spots follow the quiz table: order, ID, name, box and vertex count', () => {
  assert.equal(items.length, 34);
  const actual = items.map((item) => [item.get('Name').string, item.get('ID'), item.get('X'), item.get('Y'),
    item.get('Width'), item.get('Height'), Outline(item).count, Outline(item).points.length]);
  const expected = QuizCountries.map((c) => [c.name, c.id, ...c.box, c.vertices, c.vertices]);
  assert.deepEqual(actual, expected);
  assert.equal(actual.reduce((n, row) => n + row[7], 0), 1688);
});

test('every stored box is what the control derives from the outline', () => {
  for (const item of items) {
    const { points } = Outline(item);
    assert.deepEqual(OutlineExtents(points), ['X', 'Y', 'Width', 'Height'].map((p) => item.get(p)),
      item.get('Name').string);
  }
});

test('outlines are simple polygons, or simple rings joined by bridges, on whole pixels, except Luxemburg', () => {
  for (const item of items) {
    const name = item.get('Name').string;
    const { points, angle, floats } = Outline(item);
    assert.equal(angle, 0, name);
    assert.ok(floats, `${name}: coordinates stored as floats`);
    points.forEach((p, k) => assert.notDeepEqual(p, points[(k + 1) % points.length], `${name}: vertex ${k} repeated`));
    assert.deepEqual(BridgeFaults(points), [], name);
    const whole = points.every(([x, y]) => Number.isInteger(x) && Number.isInteger(y));
    assert.equal(whole, name !== 'Luxemburg', name);
  }
  // Islands taken in: Sardinia into Italy's outline. Crimea, joined to the mainland, needs none.
  const bridged = items.filter((item) => SplitBridges(Outline(item).points).bridges.length).map((item) => item.get('Name').string);
  assert.deepEqual(bridged, ['Italia']);
  const [x, y] = Outline(items[33]).points[0];
  assert.ok(Math.abs(x - 165.14) < 1 && Math.abs(y - 251.75) < 0.25, `Luxemburg starts at (${x}, ${y})`);
});

test('every hot spot carries the same looks and flags', () => {
  const fixed = {
    ShapeType: 'stPolygon', Clipped: 'True', Down: 'False', HoverColor: 'clYellow',
    ClickColor: 'clGray', SelectedColor: 'clRed', BlinkColor: 'clWhite',
  };
  for (const item of items) {
    for (const [name, value] of Object.entries(fixed)) assert.equal(item.get(name).ident, value, name);
    for (const name of ['HoverImageIndex', 'ClickImageIndex', 'SelectedImageIndex', 'BlinkImageIndex']) {
      assert.equal(item.get(name), -1, name);
    }
    assert.deepEqual([...item.keys()].filter((k) => !(k in fixed) && !/ImageIndex$/.test(k)),
      ['Name', 'ID', 'X', 'Y', 'Width', 'Height', 'PolyPoints']);
  }
});

test('the map picture is a 400 x 407 4-bit uncompressed bitmap of 81,518 bytes', () => {
  const { className, size, file } = PictureFile();
  assert.equal(className, 'TBitmap');
  assert.equal(size, file.length);
  assert.equal(file.length, 81518);
  assert.equal(file.toString('latin1', 0, 2), 'BM');
  assert.deepEqual([file.readUInt32LE(2), file.readUInt32LE(10), file.readUInt32LE(14)], [81518, 118, 40]);
  assert.deepEqual([file.readInt32LE(18), file.readInt32LE(22)], [400, 407]);
  assert.deepEqual([file.readUInt16LE(26), file.readUInt16LE(28), file.readUInt32LE(30)], [1, 4, 0]);
});

test('each outline lies on one country drawn in one tint, and touching ones differ', () => {
  const pixel = PixelReader(PictureFile().file);
  const { sea, coast, border } = PaletteIndex;
  const tintOf = items.map((item) => {
    const { points } = Outline(item);
    const counts = new Map();
    let covered = 0;
    const [X, Y, W, H] = ['X', 'Y', 'Width', 'Height'].map((p) => item.get(p));
    const hit = HitTester(points);
    for (let y = Y; y <= Y + H; y++) {
      for (let x = X; x <= X + W; x++) {
        if (!hit(x, y)) continue;
        covered++;
        counts.set(pixel(x, y), (counts.get(pixel(x, y)) ?? 0) + 1);
      }
    }
    const [tint, n] = [...counts].sort((a, b) => b[1] - a[1])[0];
    const name = item.get('Name').string;
    assert.notEqual(tint, sea, name);
    // Coast and border lines run just inside the outline; Luxemburg is a handful of pixels,
    // about half of them line.
    const lines = (counts.get(coast) ?? 0) + (counts.get(border) ?? 0);
    assert.ok(n / covered >= (name === 'Luxemburg' ? 0.3 : 0.6), `${name}: ${n} of ${covered} pixels in its tint`);
    assert.ok((n + lines) / covered >= 0.9, `${name}: ${covered - n - lines} of ${covered} pixels neither its tint nor line`);
    return tint;
  });
  for (const [a, b] of [['France', 'Spain'], ['Germany', 'Poland'], ['Norway', 'Sweden'],
    ['Serbia', 'Bosnia'], ['Romania', 'Moldava'], ['United Kingdom', 'Ireland']]) {
    const index = (n) => items.findIndex((i) => i.get('Name').string === n);
    assert.notEqual(tintOf[index(a)], tintOf[index(b)], `${a} and ${b} share a tint`);
  }
});

test("Luxemburg's outline overlaps Belgium's", () => {
  const belgium = Outline(items[21]).points, luxemburg = Outline(items[33]).points;
  let shared = 0;
  const inBelgium = HitTester(belgium), inLuxemburg = HitTester(luxemburg);
  for (let y = 250; y <= 258; y++) for (let x = 162; x <= 170; x++) shared += inBelgium(x, y) && inLuxemburg(x, y);
  assert.ok(shared > 0);
});
