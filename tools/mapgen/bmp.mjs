// Windows bitmap files: 4 bits per pixel with a 16-colour table, uncompressed, rows bottom-up.

const FileHeaderSize = 14;
const InfoHeaderSize = 40;

/** The bytes of a 4-bit bitmap file. Pixels: one palette index (0-15) per pixel, top row
    first; Palette: 16 [r, g, b] entries. */
export function FourBitBmp(width, height, pixels, palette) {
  if (palette.length !== 16) throw new Error('a 4-bit bitmap needs 16 colours');
  const rowBytes = Math.ceil((width * 4) / 32) * 4;
  const offBits = FileHeaderSize + InfoHeaderSize + 16 * 4;
  const size = offBits + rowBytes * height;
  const b = Buffer.alloc(size);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(size, 2);
  b.writeUInt32LE(offBits, 10);
  b.writeUInt32LE(InfoHeaderSize, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22); // positive: bottom-up
  b.writeUInt16LE(1, 26); // planes
  b.writeUInt16LE(4, 28); // bits per pixel
  b.writeUInt32LE(0, 30); // no compression
  b.writeUInt32LE(rowBytes * height, 34);
  // Resolution and colour counts stay 0: no resolution given, all 16 colours used.
  palette.forEach(([r, g, bl], i) => {
    const at = FileHeaderSize + InfoHeaderSize + 4 * i;
    b[at] = bl;
    b[at + 1] = g;
    b[at + 2] = r;
  });
  for (let y = 0; y < height; y++) {
    const row = offBits + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; x++) {
      const index = pixels[y * width + x];
      if (index > 15) throw new Error(`palette index ${index} at (${x}, ${y})`);
      b[row + (x >> 1)] |= x & 1 ? index : index << 4;
    }
  }
  return b;
}
