// Country land from Natural Earth (world-atlas countries-50m) and the map projection fitted to
// the quiz's boxes.
import { createRequire } from 'node:module';
import * as d3 from 'd3-geo';
import * as topojson from 'topojson-client';

const require = createRequire(import.meta.url);

// The projection's centre: the boxes were laid out on an equal-area view of Europe from above
// the North Sea; the scale and shift are fitted, the centre is fixed.
export const ProjectionCentre = { lon: 0, lat: 52.25 };

/** Loads the world's countries as { topology, geometriesNamed(name) }. */
export function LoadCountries() {
  const topology = require('world-atlas/countries-50m.json');
  const all = topology.objects.countries.geometries;
  const geometriesNamed = (name) => {
    const found = all.filter((g) => g.properties.name === name);
    if (found.length === 0) throw new Error(`no country named "${name}" in the data`);
    return found;
  };
  return { topology, all, geometriesNamed };
}

function AsMultiPolygon(geometry) {
  if (geometry.type === 'MultiPolygon') return geometry.coordinates;
  if (geometry.type === 'Polygon') return [geometry.coordinates];
  return [];
}

// d3 takes a ring's inside to be on its clockwise side; a ring that would enclose most of the
// globe is the small one the other way round.
function SphericalRingArea(ring) {
  const a = d3.geoArea({ type: 'Polygon', coordinates: [ring] });
  return a > 2 * Math.PI ? 4 * Math.PI - a : a;
}

function LargestRing(polygons) {
  let best = null;
  let bestArea = -1;
  for (const polygon of polygons) {
    const area = SphericalRingArea(polygon[0]);
    if (area > bestArea) {
      bestArea = area;
      best = polygon[0];
    }
  }
  return best;
}

// Each polygon of the features named Name as a topology object of its own (for merging) with
// its coordinates.
function PolygonPieces(countries, name) {
  return countries.geometriesNamed(name).flatMap((g) => {
    const arcs = g.type === 'MultiPolygon' ? g.arcs : g.type === 'Polygon' ? [g.arcs] : [];
    return arcs.map((polygonArcs) => {
      const object = { type: 'Polygon', arcs: polygonArcs };
      return { object, polygon: topojson.feature(countries.topology, object).geometry.coordinates };
    });
  });
}

// The arcs (by index, either direction) the topology objects' borders run along.
function ArcsOf(objects) {
  const arcs = new Set();
  const walk = (a) => (Array.isArray(a) ? a.forEach(walk) : arcs.add(a < 0 ? ~a : a));
  for (const o of objects) walk(o.arcs);
  return arcs;
}

function CentreWithin(polygon, box) {
  if (!box) return true;
  const [lon, lat] = d3.geoCentroid({ type: 'Polygon', coordinates: polygon });
  return lon >= box[0] && lat >= box[1] && lon <= box[2] && lat <= box[3];
}

// The polygon of Merged (a merge of topology objects) that holds Ring's centre.
function Holder(merged, ring, name) {
  const inside = d3.geoCentroid({ type: 'Polygon', coordinates: [ring] });
  const holder = AsMultiPolygon(merged).find((p) => d3.geoContains({ type: 'Polygon', coordinates: [p[0]] }, inside));
  if (!holder) throw new Error(`${name}: no merged ring holds its own land`);
  return holder;
}

/**
 * The land of each quiz country as drawn (a list of polygons, lon/lat), the ring the map is
 * fitted and deformed to (the largest ring of its first feature, or, where several features
 * count as one country, the ring of their union that holds that largest ring), and the ring
 * its hot spot traces: that ring with the land drawn in its colour that joins it (Crimea), and
 * its other land.
 */
export function QuizLand(countries, quiz) {
  return quiz.map((c) => {
    const own = countries.geometriesNamed(c.features[0]);
    const ownPolygons = AsMultiPolygon(topojson.merge(countries.topology, own));
    let ring = LargestRing(ownPolygons);
    let polygons = ownPolygons;
    const features = c.features.flatMap(countries.geometriesNamed);
    if (c.features.length > 1) {
      const holder = Holder(topojson.merge(countries.topology, features), ring, c.name);
      ring = holder[0];
      // The other features add only the part that shares the country's land.
      polygons = [...ownPolygons.filter((p) => p[0] !== LargestRing(ownPolygons)), holder];
    }
    const also = (c.drawnAlso ?? []).flatMap(({ feature, centreWithin }) =>
      PolygonPieces(countries, feature).filter((piece) => CentreWithin(piece.polygon, centreWithin)));
    polygons = [...polygons, ...also.map((piece) => piece.polygon)];
    const borders = ArcsOf(features);
    const joined = also.filter((piece) => [...ArcsOf([piece.object])].some((arc) => borders.has(arc)));
    const traced = joined.length
      ? Holder(topojson.merge(countries.topology, [...features, ...joined.map((piece) => piece.object)]), ring, c.name)[0]
      : ring;
    // Its other land (islands): candidates for taking into its outline.
    const pieces = polygons.filter((p) => p[0] !== ring && !joined.some((piece) => piece.polygon === p));
    return { country: c, polygons, ring, traced, pieces };
  });
}

/** Every country's land, as polygons, for drawing the land the quiz does not ask about. */
export function AllLand(countries) {
  return countries.all.map((g) => ({
    name: g.properties.name,
    polygons: AsMultiPolygon(topojson.feature(countries.topology, g).geometry),
  }));
}

function Extents(points) {
  let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  for (const [x, y] of points) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  return { minX, minY, maxX, maxY };
}
export { Extents };

function Solve(matrix, vector) {
  const n = vector.length;
  const a = matrix.map((row, i) => [...row, vector[i]]);
  for (let i = 0; i < n; i++) {
    let pivot = i;
    for (let k = i + 1; k < n; k++) if (Math.abs(a[k][i]) > Math.abs(a[pivot][i])) pivot = k;
    [a[i], a[pivot]] = [a[pivot], a[i]];
    for (let k = 0; k < n; k++) {
      if (k === i) continue;
      const f = a[k][i] / a[i][i];
      for (let j = i; j <= n; j++) a[k][j] -= f * a[i][j];
    }
  }
  return a.map((row, i) => row[n] / row[i]);
}
export { Solve };

/**
 * Fits scale and shift of the equal-area projection by least squares over all box edges (each
 * box's left and right edge against its ring's smallest and largest projected x, top and bottom
 * likewise). Returns the projection and the edge errors in pixels.
 */
export function FitProjection(land) {
  const unit = d3.geoAzimuthalEqualArea()
    .rotate([-ProjectionCentre.lon, -ProjectionCentre.lat])
    .scale(1)
    .translate([0, 0]);
  const rows = [];
  for (const { country, ring } of land) {
    const e = Extents(ring.map((p) => unit(p)));
    const [X, Y, W, H] = country.box;
    rows.push([e.minX, 1, 0, X], [e.maxX, 1, 0, X + W], [e.minY, 0, 1, Y], [e.maxY, 0, 1, Y + H]);
  }
  const normal = [[0, 0, 0], [0, 0, 0], [0, 0, 0]];
  const rhs = [0, 0, 0];
  for (const r of rows) {
    for (let i = 0; i < 3; i++) {
      rhs[i] += r[i] * r[3];
      for (let j = 0; j < 3; j++) normal[i][j] += r[i] * r[j];
    }
  }
  const [scale, tx, ty] = Solve(normal, rhs);
  const errors = rows.map((r) => r[0] * scale + r[1] * tx + r[2] * ty - r[3]);
  const projection = d3.geoAzimuthalEqualArea()
    .rotate([-ProjectionCentre.lon, -ProjectionCentre.lat])
    .scale(scale)
    .translate([tx, ty]);
  return { projection, scale, translate: [tx, ty], errors };
}

export function ErrorSummary(errors) {
  const abs = errors.map(Math.abs);
  const mean = abs.reduce((s, e) => s + e, 0) / abs.length;
  const rms = Math.sqrt(errors.reduce((s, e) => s + e * e, 0) / errors.length);
  return { mean, rms, max: Math.max(...abs) };
}
