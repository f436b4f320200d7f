// The map picture's 16 colours and what each is for.
export const Palette = [
  [170, 207, 234], // sea
  [62, 106, 148], // coast line
  [96, 84, 84], // border line
  [214, 210, 200], // land the quiz does not ask about
  [243, 222, 138], // quiz country tints, neighbours differ
  [184, 219, 160],
  [242, 184, 168],
  [201, 184, 224],
  [247, 201, 139],
  [168, 216, 208],
  [0, 0, 0], // unused
  [128, 128, 128],
  [192, 192, 192],
  [255, 255, 255],
  [0, 0, 128],
  [128, 0, 0],
];
export const PaletteIndex = { sea: 0, coast: 1, border: 2, otherLand: 3, firstTint: 4, tints: 6 };
