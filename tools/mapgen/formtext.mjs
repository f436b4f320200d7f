// The form's text notation (object Name: TClass ... end), written in the layout formconv writes,
// so that converting the file to binary and back gives it unchanged.

const HexBytesPerLine = 32;

// Values, by kind.
export const Ident = (name) => ({ kind: 'ident', name });
export const Str = (text) => ({ kind: 'string', text });
export const Bool = (value) => Ident(value ? 'True' : 'False');
export const FloatValue = (value) => ({ kind: 'float', value });
export const List = (values) => ({ kind: 'list', values });
export const Binary = (bytes) => ({ kind: 'binary', bytes });
export const Collection = (items) => ({ kind: 'collection', items });
export const SetOf = (names) => ({ kind: 'set', names });

function Quoted(text) {
  if (!/^[\x20-\x7e]*$/.test(text)) throw new Error(`only printable ASCII is written here: ${text}`);
  return `'${text.replaceAll("'", "''")}'`;
}

// A float as the notation writes it: the shortest digits that read back to the same value,
// always with a point. The values written here are whole pixels or short binary fractions, whose
// shortest double digits are also exact, hence the shortest for the 80-bit float as well.
function FloatText(v) {
  if (!Number.isFinite(v)) throw new Error(`not a finite float: ${v}`);
  const exponent = v === 0 ? 0 : Math.floor(Math.log10(Math.abs(v)));
  if (exponent < -5 || exponent > 14) throw new Error(`float outside the positional range: ${v}`);
  const text = String(v);
  if (/e/i.test(text)) throw new Error(`float needs an exponent: ${v}`);
  return text.includes('.') ? text : `${text}.0`;
}

function ValueText(value, indent) {
  if (typeof value === 'number') {
    if (!Number.isInteger(value)) throw new Error(`integer expected: ${value}`);
    return String(value);
  }
  switch (value.kind) {
    case 'ident': return value.name;
    case 'string': return Quoted(value.text);
    case 'float': return FloatText(value.value);
    case 'set': return `[${value.names.join(', ')}]`;
    case 'list':
      return `(${value.values.map((v) => `\n${indent}  ${ValueText(v, `${indent}  `)}`).join('')})`;
    case 'binary': {
      let out = '{';
      for (let i = 0; i < value.bytes.length; i += HexBytesPerLine) {
        out += `\n${indent}  ${Buffer.from(value.bytes.subarray(i, i + HexBytesPerLine)).toString('hex').toUpperCase()}`;
      }
      return `${out}}`;
    }
    case 'collection':
      return `<${value.items.map((props) => `\n${indent}  item\n${PropertiesText(props, `${indent}    `)}${indent}  end`).join('')}>`;
    default: throw new Error(`unknown value kind ${value.kind}`);
  }
}

function PropertiesText(props, indent) {
  return props.map(([name, value]) => `${indent}${name} = ${ValueText(value, indent)}\n`).join('');
}

/** The text of one object: { name, className, props: [[name, value], ...], children }. */
export function ObjectText(object, indent = '') {
  return `${indent}object ${object.name}: ${object.className}\n` +
    PropertiesText(object.props, `${indent}  `) +
    (object.children ?? []).map((child) => ObjectText(child, `${indent}  `)).join('') +
    `${indent}end\n`;
}

/** Picture data as the picture property stores it: class name with its length byte, the
    graphic's size in 4 bytes (little-endian), then the graphic's file. */
export function PictureData(className, file) {
  const size = Buffer.alloc(4);
  size.writeUInt32LE(file.length, 0);
  return Buffer.concat([Buffer.from([className.length]), Buffer.from(className, 'latin1'), size, file]);
}
