// mapgen: writes the quiz window's form file (quiz/Unit2.txt) with the map of Europe and the 34
// country hot spots traced on it. See README.md.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FourBitBmp } from './bmp.mjs';
import { QuizCountries } from './countries.mjs';
import { ErrorSummary } from './geography.mjs';
import { BuildOutlines, OutlineFaults } from './hotspots.mjs';
import { LeftOutCounts, MostLeftOut, TakeInIslands } from './islands.mjs';
import { LineOverStrays } from './coverage.mjs';
import { BuildMap, MapHeight, MapWidth, QuizRegion } from './map.mjs';
import { Palette, PaletteIndex } from './palette.mjs';
import { RgbPng } from './png.mjs';
import { QuizFormText } from './quizform.mjs';
import { EdgeErrors } from './warp.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const Usage = `Usage: node mapgen.mjs [--form FILE] [--bmp FILE] [--preview DIR]
  --form FILE    the form file to write (default: quiz/Unit2.txt of this repository)
  --bmp FILE     also write the map picture on its own
  --preview DIR  also write DIR/map.png (the picture) and DIR/outlines.png (three times
                 enlarged, outlines in red, vertices in black, boxes in green)
`;

function ParseArguments(argv) {
  const options = { form: path.join(here, '..', '..', 'quiz', 'Unit2.txt') };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case '--form': options.form = value(); break;
      case '--bmp': options.bmp = value(); break;
      case '--preview': options.preview = value(); break;
      case '-h': case '--help': process.stdout.write(Usage); process.exit(0);
      // falls through (exit does not return)
      default: throw new Error(`unknown argument ${argv[i]}`);
    }
  }
  return options;
}

function Rgb(pixels, width, height, scale) {
  const rgb = new Uint8Array(width * scale * height * scale * 3);
  for (let y = 0; y < height * scale; y++) {
    for (let x = 0; x < width * scale; x++) {
      rgb.set(Palette[pixels[Math.floor(y / scale) * width + Math.floor(x / scale)]], 3 * (y * width * scale + x));
    }
  }
  return rgb;
}

// The map enlarged with each outline, its vertices and its box drawn over it. A vertex at
// (x, y) is drawn at the centre of that pixel's enlarged square.
function OutlinePreview(pixels, outlines, scale) {
  const width = MapWidth * scale, height = MapHeight * scale;
  const rgb = Rgb(pixels, MapWidth, MapHeight, scale);
  const put = (x, y, colour) => {
    if (x >= 0 && y >= 0 && x < width && y < height) rgb.set(colour, 3 * (y * width + x));
  };
  const at = (v) => Math.round((v + 0.5) * scale - 0.5);
  const line = (p, q, colour) => {
    const steps = Math.ceil(Math.hypot(q[0] - p[0], q[1] - p[1]) * scale) + 1;
    for (let k = 0; k <= steps; k++) {
      put(at(p[0] + ((q[0] - p[0]) * k) / steps), at(p[1] + ((q[1] - p[1]) * k) / steps), colour);
    }
  };
  for (const { country, vertices } of outlines) {
    const [X, Y, W, H] = country.box;
    const corners = [[X, Y], [X + W, Y], [X + W, Y + H], [X, Y + H]];
    corners.forEach((c, k) => line(c, corners[(k + 1) % 4], [0, 150, 0]));
    vertices.forEach((p, k) => line(p, vertices[(k + 1) % vertices.length], [210, 0, 0]));
    for (const [x, y] of vertices) put(at(x), at(y), [0, 0, 0]);
  }
  return RgbPng(width, height, rgb);
}

function Main() {
  const options = ParseArguments(process.argv.slice(2));
  const map = BuildMap(QuizCountries);
  const outlines = TakeInIslands(BuildOutlines(map.traced, QuizCountries), map.traced, map.pieces, map.own);
  const leftOut = LeftOutCounts(outlines, map.own);
  const faults = [
    ...OutlineFaults(outlines),
    ...outlines.flatMap(({ country }, i) => (leftOut[i] > MostLeftOut
      ? [`${country.name}: leaves out ${leftOut[i]} pixels of its colour inside its box, more than ${MostLeftOut}`] : [])),
  ];
  if (faults.length) throw new Error(`the outlines are not what the quiz needs:\n  ${faults.join('\n  ')}`);

  const fitted = ErrorSummary(map.fit.errors);
  const traced = ErrorSummary(EdgeErrors(map.rings, QuizCountries).flat());
  console.log(`projection: scale ${map.fit.scale.toFixed(2)}, shift (${map.fit.translate.map((t) => t.toFixed(2)).join(', ')})`);
  console.log(`box edges after the projection: mean ${fitted.mean.toFixed(2)} px, rms ${fitted.rms.toFixed(2)}, max ${fitted.max.toFixed(2)}`);
  console.log(`box edges after the deformation: max ${traced.max.toFixed(3)} px; smallest local area ratio ${map.warp.smallestJacobian(MapWidth, MapHeight).toFixed(2)}`);
  console.log(`outlines: ${outlines.length}, ${outlines.reduce((n, o) => n + o.vertices.length, 0)} vertices`);
  console.log(`pixels of its colour in its box each outline leaves out: ${outlines.map(({ country }, i) => `${country.name} ${leftOut[i]}`).join(', ')}`);

  const strays = LineOverStrays(map, outlines, { border: PaletteIndex.border, firstLand: PaletteIndex.otherLand }, QuizRegion);
  console.log(`land pixels answering for another country, drawn over with the border line: ${strays}`);

  const bmp = FourBitBmp(MapWidth, MapHeight, map.pixels, Palette);
  fs.writeFileSync(options.form, QuizFormText(outlines, bmp));
  console.log(`wrote ${options.form}`);
  if (options.bmp) {
    fs.writeFileSync(options.bmp, bmp);
    console.log(`wrote ${options.bmp}`);
  }
  if (options.preview) {
    fs.mkdirSync(options.preview, { recursive: true });
    fs.writeFileSync(path.join(options.preview, 'map.png'), RgbPng(MapWidth, MapHeight, Rgb(map.pixels, MapWidth, MapHeight, 1)));
    fs.writeFileSync(path.join(options.preview, 'outlines.png'), OutlinePreview(map.pixels, outlines, 3));
    console.log(`wrote ${options.preview}/map.png and outlines.png`);
  }
}

try {
  Main();
} catch (e) {
  console.error(`mapgen: ${e.message}`);
  process.exit(1);
}
