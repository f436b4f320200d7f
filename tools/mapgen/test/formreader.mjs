// Reads the form text notation back into plain values, for checking what mapgen wrote: objects
// as { name, className, props: Map, children }, integers and floats as numbers (floats carry
// isFloat), strings as { string }, identifiers as { ident }, sets as { set: [...] }, lists as
// arrays, binary data as a Buffer, collections as { items: [Map, ...] }.

function Tokens(text) {
  const tokens = [];
  const pattern = /\s*(?:('(?:[^']|'')*')|(-?\d+\.\d+(?:E[+-]?\d+)?)|(-?\d+)|([A-Za-z_][A-Za-z0-9_.]*)|([=:()<>[\],{}]))/y;
  let at = 0;
  while (at < text.length) {
    if (/^\s*$/.test(text.slice(at))) break;
    pattern.lastIndex = at;
    const m = pattern.exec(text);
    if (!m) throw new Error(`cannot read the form text at ${at}: ${text.slice(at, at + 30)}`);
    at = pattern.lastIndex;
    if (m[1] !== undefined) tokens.push({ string: m[1].slice(1, -1).replaceAll("''", "'") });
    else if (m[2] !== undefined) tokens.push({ float: Number(m[2]) });
    else if (m[3] !== undefined) tokens.push({ integer: Number(m[3]) });
    else if (m[4] !== undefined) tokens.push({ word: m[4] });
    else if (m[5] === '{') {
      const end = text.indexOf('}', at);
      tokens.push({ binary: Buffer.from(text.slice(at, end).replace(/\s+/g, ''), 'hex') });
      at = end + 1;
    } else tokens.push({ symbol: m[5] });
  }
  return tokens;
}

export function ReadForm(text) {
  const tokens = Tokens(text);
  let i = 0;
  const next = () => tokens[i++];
  const expect = (symbol) => {
    const t = next();
    if (t?.symbol !== symbol && t?.word !== symbol) throw new Error(`${symbol} expected, ${JSON.stringify(t)} found`);
  };
  const isWord = (w) => tokens[i]?.word === w;
  const isSymbol = (s) => tokens[i]?.symbol === s;

  function Value() {
    const t = next();
    if (t.string !== undefined) return { string: t.string };
    if (t.integer !== undefined) return t.integer;
    if (t.float !== undefined) return Object.assign(new Number(t.float), { isFloat: true });
    if (t.binary) return t.binary;
    if (t.word) return { ident: t.word };
    if (t.symbol === '[') {
      const set = [];
      while (!isSymbol(']')) {
        set.push(next().word);
        if (isSymbol(',')) next();
      }
      next();
      return { set };
    }
    if (t.symbol === '(') {
      const list = [];
      while (!isSymbol(')')) list.push(Value());
      next();
      return list;
    }
    if (t.symbol === '<') {
      const items = [];
      while (!isSymbol('>')) {
        expect('item');
        items.push(Properties());
        expect('end');
      }
      next();
      return { items };
    }
    throw new Error(`value expected, ${JSON.stringify(t)} found`);
  }

  function Properties() {
    const props = new Map();
    while (!isWord('end') && !isWord('object')) {
      const name = next().word;
      expect('=');
      props.set(name, Value());
    }
    return props;
  }

  function ReadObject() {
    expect('object');
    const name = next().word;
    expect(':');
    const className = next().word;
    const props = Properties();
    const children = [];
    while (isWord('object')) children.push(ReadObject());
    expect('end');
    return { name, className, props, children };
  }

  const root = ReadObject();
  if (i !== tokens.length) throw new Error('text after the form\'s end');
  return root;
}
