// The map of Europe: every country projected, deformed so the quiz countries fill their boxes,
// and drawn into palette indexes.
import * as d3 from 'd3-geo';
import { AllLand, FitProjection, LoadCountries, ProjectionCentre, QuizLand } from './geography.mjs';
import { FitWarp } from './warp.mjs';
import { PaletteIndex } from './palette.mjs';
import { ColourRegions, Colourise, FillRings, RegionGrid, Sea, TouchingRegions } from './raster.mjs';

export const MapWidth = 400;
export const MapHeight = 407;

// Land farther than this from the centre cannot reach the picture; leaving it out also keeps
// the far side of the globe, where the projection tears, out of the drawing.
const DrawingReach = (50 * Math.PI) / 180;
// Points this far outside the picture are not deformed (the deformation has died out there).
const WarpMargin = 80;

function NearCentre(polygon) {
  const centre = [ProjectionCentre.lon, ProjectionCentre.lat];
  return polygon[0].some((p) => d3.geoDistance(p, centre) < DrawingReach);
}

/**
 * Builds the map: the fitted projection, the deformation, each quiz country's ring the map is
 * fitted to, the ring its outline traces and its other land in map pixels, the region grid,
 * the picture's palette indexes and which pixels are drawn in each quiz country's tint.
 */
export function BuildMap(quiz) {
  const countries = LoadCountries();
  const quizLand = QuizLand(countries, quiz);
  const fit = FitProjection(quizLand);
  const { warp } = FitWarp(quizLand.map((l) => l.ring.map(fit.projection)), quiz,
    { width: MapWidth, height: MapHeight });
  const place = (lonLat) => {
    const p = fit.projection(lonLat);
    const outside = p[0] < -WarpMargin || p[1] < -WarpMargin ||
      p[0] > MapWidth + WarpMargin || p[1] > MapHeight + WarpMargin;
    return outside ? p : warp.apply(p);
  };
  const rings = quizLand.map((l) => l.ring.map(place));
  const traced = quizLand.map((l) => l.traced.map(place));
  const pieces = quizLand.map((l) => l.pieces.filter(NearCentre).map((p) => p[0].map(place)));

  const grid = RegionGrid(MapWidth, MapHeight);
  const quizNames = new Set(quiz.map((c) => c.features[0]));
  const others = AllLand(countries).filter((c) => !quizNames.has(c.name));
  // Other land first: the quiz countries drawn over it take in the land they count as theirs
  // (Kosovo with Serbia, Northern Ireland with Ireland).
  others.forEach((c, i) => {
    const near = c.polygons.filter(NearCentre);
    if (near.length) FillRings(grid, near.flat().map((r) => r.map(place)), OtherRegion(i));
  });
  quizLand.forEach((l, i) => {
    FillRings(grid, l.polygons.filter(NearCentre).flat().map((r) => r.map(place)), QuizRegion(i));
  });

  const quizRegions = quiz.map((_, i) => QuizRegion(i));
  const tint = ColourRegions(quizRegions, TouchingRegions(grid, 4), PaletteIndex.tints);
  const colourOf = (region) => {
    if (region === Sea) return PaletteIndex.sea;
    return tint.has(region) ? PaletteIndex.firstTint + tint.get(region) : PaletteIndex.otherLand;
  };
  const pixels = Colourise(grid, colourOf, { border: PaletteIndex.border, coast: PaletteIndex.coast });
  // Pixel (x, y) in country i's tint (its coast and border lines are not).
  const own = (i) => (x, y) => x >= 0 && y >= 0 && x < MapWidth && y < MapHeight &&
    grid.cells[y * MapWidth + x] === QuizRegion(i) && pixels[y * MapWidth + x] >= PaletteIndex.firstTint;
  return { fit, warp, rings, traced, pieces, grid, pixels, own };
}

export function QuizRegion(index) {
  return index + 1;
}

function OtherRegion(index) {
  return 1000 + index;
}
