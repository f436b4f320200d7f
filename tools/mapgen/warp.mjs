// A smooth deformation of the projected map that moves each quiz country's extreme points onto
// its box edges: first a gentle field that gives each country roughly its own scale-and-shift,
// then narrow corrections at the extreme points. The whole map is deformed, not each country
// apart, so neighbouring countries keep sharing their borders and the outlines trace the land
// exactly as it is drawn.
import { Extents, Solve } from './geography.mjs';

// Radius of influence of one correction, in pixels: wide enough to bend gently, narrow enough
// that a correction for one country barely moves a country two borders away.
const Radius = 10;
// Control point spacing of the smooth part of the deformation, in pixels, and how strongly
// neighbouring control points are held together.
const GridSpacing = 4;
const Stiffness = 0.1;
// Keeps the interpolation well-posed where two countries' extreme points (nearly) coincide.
const Ridge = 1e-3;

function Kernel(dx, dy) {
  return Math.exp(-(dx * dx + dy * dy) / (Radius * Radius));
}

// One interpolating correction: weights per centre for each axis.
function FitLayer(constraints) {
  const n = constraints.length;
  const g = constraints.map((a) => constraints.map((b) => Kernel(a.x - b.x, a.y - b.y)));
  for (let i = 0; i < n; i++) g[i][i] += Ridge;
  return { centres: constraints, weights: Solve(g, constraints.map((c) => c.shift)) };
}

function Shift(layer, x, y) {
  let s = 0;
  const { centres, weights } = layer;
  for (let k = 0; k < centres.length; k++) s += weights[k] * Kernel(x - centres[k].x, y - centres[k].y);
  return s;
}

// A displacement field on a square grid of control points, bilinear between them.
class GridField {
  constructor(left, top, spacing, columns, rows) {
    Object.assign(this, { left, top, spacing, columns, rows });
    this.dx = new Float64Array(columns * rows);
    this.dy = new Float64Array(columns * rows);
  }

  // The four control points around (x, y) and their bilinear weights; none outside the grid.
  corners(x, y) {
    const gx = (x - this.left) / this.spacing, gy = (y - this.top) / this.spacing;
    const i = Math.floor(gx), j = Math.floor(gy);
    if (i < 0 || j < 0 || i + 1 >= this.columns || j + 1 >= this.rows) return [];
    const fx = gx - i, fy = gy - j, k = j * this.columns + i;
    return [[k, (1 - fx) * (1 - fy)], [k + 1, fx * (1 - fy)], [k + this.columns, (1 - fx) * fy],
      [k + this.columns + 1, fx * fy]];
  }

  apply([x, y]) {
    let dx = 0, dy = 0;
    for (const [k, w] of this.corners(x, y)) {
      dx += w * this.dx[k];
      dy += w * this.dy[k];
    }
    return [x + dx, y + dy];
  }
}

// Least squares over the control points: each sample's displacement met as well as it can be,
// plus Stiffness times the squared differences of neighbouring control points, which spreads a
// country's change of size over its whole land instead of denting it at one point. Solved by
// conjugate gradients, once per axis.
function FitGridField(field, samples, stiffness) {
  const n = field.columns * field.rows;
  const weights = samples.map((s) => Object.assign(field.corners(s.x, s.y), { weight: s.weight }));
  const multiply = (u, out) => {
    out.fill(0);
    weights.forEach((ws) => {
      let v = 0;
      for (const [k, w] of ws) v += w * u[k];
      for (const [k, w] of ws) out[k] += ws.weight * w * v;
    });
    for (let j = 0; j < field.rows; j++) {
      for (let i = 0; i < field.columns; i++) {
        const k = j * field.columns + i;
        for (const m of [i + 1 < field.columns ? k + 1 : -1, j + 1 < field.rows ? k + field.columns : -1]) {
          if (m < 0) continue;
          const d = stiffness * (u[k] - u[m]);
          out[k] += d;
          out[m] -= d;
        }
      }
    }
  };
  for (const axis of ['dx', 'dy']) {
    const b = new Float64Array(n);
    samples.forEach((s, i) => {
      for (const [k, w] of weights[i]) b[k] += s.weight * w * s[axis];
    });
    const u = field[axis];
    const r = Float64Array.from(b), p = Float64Array.from(b), q = new Float64Array(n);
    let rr = r.reduce((t, v) => t + v * v, 0);
    const goal = rr * 1e-16;
    for (let step = 0; step < 4000 && rr > goal; step++) {
      multiply(p, q);
      const alpha = rr / p.reduce((t, v, k) => t + v * q[k], 0);
      for (let k = 0; k < n; k++) {
        u[k] += alpha * p[k];
        r[k] -= alpha * q[k];
      }
      const next = r.reduce((t, v) => t + v * v, 0);
      for (let k = 0; k < n; k++) p[k] = r[k] + (next / rr) * p[k];
      rr = next;
    }
  }
}

/** A chain of corrections; apply() maps a projected point to its place on the map. */
export class Warp {
  constructor() {
    this.field = null;
    this.layers = [];
  }

  apply(point) {
    let [x, y] = this.field ? this.field.apply(point) : point;
    for (const { along, across } of this.layers) {
      const dx = Shift(along, x, y);
      const dy = Shift(across, x, y);
      x += dx;
      y += dy;
    }
    return [x, y];
  }

  /** Smallest determinant of the deformation's Jacobian over the given area (1 is none,
      at or below 0 the map would fold over itself). */
  smallestJacobian(width, height, step = 2) {
    let smallest = Infinity;
    const h = 0.25;
    for (let y = 0; y <= height; y += step) {
      for (let x = 0; x <= width; x += step) {
        const [x0, y0] = this.apply([x, y]);
        const [x1, y1] = this.apply([x + h, y]);
        const [x2, y2] = this.apply([x, y + h]);
        const det = ((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) / (h * h);
        if (det < smallest) smallest = det;
      }
    }
    return smallest;
  }
}

/** Where each ring's extents miss its box: per country [left, right, top, bottom] in pixels
    (positive: the ring's edge lies right of or below the box edge). */
export function EdgeErrors(rings, quiz) {
  return rings.map((ring, i) => {
    const e = Extents(ring);
    const [X, Y, W, H] = quiz[i].traceBox ?? quiz[i].box;
    return [e.minX - X, e.maxX - (X + W), e.minY - Y, e.maxY - (Y + H)];
  });
}

function ExtremePoints(ring) {
  const pick = (better) => ring.reduce((best, p) => (better(p, best) ? p : best));
  return {
    left: pick((p, b) => p[0] < b[0]),
    right: pick((p, b) => p[0] > b[0]),
    top: pick((p, b) => p[1] < b[1]),
    bottom: pick((p, b) => p[1] > b[1]),
  };
}

// Each country's own scale-and-shift onto its box, asked of every point of its ring; a shared
// border gets a weighted average of its two countries'.
function FitCountryScaling(rings, quiz, { width, height }) {
  const margin = 10 * GridSpacing;
  const field = new GridField(-margin, -margin, GridSpacing,
    Math.ceil((width + 2 * margin) / GridSpacing) + 1, Math.ceil((height + 2 * margin) / GridSpacing) + 1);
  const samples = [];
  rings.forEach((ring, i) => {
    const e = Extents(ring);
    const [X, Y, W, H] = quiz[i].traceBox ?? quiz[i].box;
    const sx = W / (e.maxX - e.minX), sy = H / (e.maxY - e.minY);
    // Where two countries share a border the smaller one's shape counts for more: a large
    // country absorbs a pixel or two along one border without visibly changing.
    const weight = 1 / Math.sqrt(W * H);
    for (const [x, y] of ring) {
      samples.push({ x, y, weight, dx: X + (x - e.minX) * sx - x, dy: Y + (y - e.minY) * sy - y });
    }
  });
  FitGridField(field, samples, Stiffness);
  return field;
}

/**
 * Builds the deformation that brings every ring (projected points) within Tolerance of its
 * box, refitting on the deformed rings until it does or Rounds are spent.
 */
export function FitWarp(projectedRings, quiz, area, { rounds = 12, tolerance = 0.05 } = {}) {
  const warp = new Warp();
  warp.field = FitCountryScaling(projectedRings, quiz, area);
  let rings = projectedRings.map((ring) => ring.map((p) => warp.field.apply(p)));
  for (let round = 0; round < rounds; round++) {
    const errors = EdgeErrors(rings, quiz);
    const worst = Math.max(...errors.flat().map(Math.abs));
    if (worst <= tolerance) break;
    const along = [];
    const across = [];
    rings.forEach((ring, i) => {
      const p = ExtremePoints(ring);
      const [l, r, t, b] = errors[i];
      along.push({ x: p.left[0], y: p.left[1], shift: -l }, { x: p.right[0], y: p.right[1], shift: -r });
      across.push({ x: p.top[0], y: p.top[1], shift: -t }, { x: p.bottom[0], y: p.bottom[1], shift: -b });
    });
    const layer = { along: FitLayer(along), across: FitLayer(across) };
    warp.layers.push(layer);
    const single = new Warp();
    single.layers.push(layer);
    rings = rings.map((ring) => ring.map((p) => single.apply(p)));
  }
  return { warp, rings };
}
