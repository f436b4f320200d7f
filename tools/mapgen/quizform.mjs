// The quiz window's form: its labels, button and map control with the map picture and the
// country hot spots.
import { Binary, Bool, Collection, FloatValue, Ident, List, ObjectText, PictureData, SetOf, Str } from './formtext.mjs';
import { OutlineExtents } from './hotspots.mjs';

// Every label but the credit line shows its text in this larger font.
const LargeFont = [
  ['Font.Color', Ident('clWindowText')],
  ['Font.Height', -21],
  ['Font.Name', Str('Tahoma')],
  ['Font.Style', SetOf([])],
  ['ParentFont', Bool(false)],
];

function Label(name, [left, top, width, height], props) {
  return {
    name,
    className: 'TLabel',
    props: [['Left', left], ['Top', top], ['Width', width], ['Height', height], ...props],
  };
}

// A hot spot's stored properties, in the order the control writes them.
function HotSpotItem({ country, vertices }) {
  const [X, Y, Width, Height] = OutlineExtents(vertices);
  return [
    ['ShapeType', Ident('stPolygon')],
    ['Name', Str(country.name)],
    ['ID', country.id],
    ['X', X],
    ['Y', Y],
    ['Width', Width],
    ['Height', Height],
    ['Clipped', Bool(true)],
    ['Down', Bool(false)],
    ['HoverColor', Ident('clYellow')],
    ['ClickColor', Ident('clGray')],
    ['SelectedColor', Ident('clRed')],
    ['BlinkColor', Ident('clWhite')],
    ['HoverImageIndex', -1],
    ['ClickImageIndex', -1],
    ['SelectedImageIndex', -1],
    ['BlinkImageIndex', -1],
    ['PolyPoints', List([vertices.length, 0, ...vertices.flat().map(FloatValue)])],
  ];
}

/** The text of the quiz window's form file. */
export function QuizFormText(outlines, mapBmp) {
  const form = {
    name: 'Form2',
    className: 'TForm2',
    props: [
      ['Left', 0],
      ['Top', 0],
      ['Caption', Str('Corvella')],
      ['ClientHeight', 568],
      ['ClientWidth', 416],
      ['Color', Ident('clBtnFace')],
      ['Font.Color', Ident('clWindowText')],
      ['Font.Height', -11],
      ['Font.Name', Str('Tahoma')],
      ['Font.Style', SetOf([])],
      ['Position', Ident('poScreenCenter')],
      ['PixelsPerInch', 96],
      ['OnClose', Ident('FormClose')],
      ['OnCreate', Ident('FormCreate')],
    ],
    children: [
      Label('lblQuestion', [8, 47, 7, 25], LargeFont),
      Label('Label2', [8, 512, 59, 25], [['Caption', Str('Score:')], ...LargeFont]),
      Label('lblScore', [80, 512, 7, 25], LargeFont),
      Label('Label1', [8, 552, 137, 13], [['Caption', Str('Demo for TVistrel by')]]),
      Label('Label3', [151, 552, 83, 13], [
        ['Cursor', Ident('crHandPoint')],
        ['Caption', Str('corvella.example.org')],
        ['Font.Color', Ident('clBlue')],
        ['Font.Height', -11],
        ['Font.Name', Str('Tahoma')],
        ['Font.Style', SetOf(['fsUnderline'])],
        ['ParentFont', Bool(false)],
        ['OnClick', Ident('Label3Click')],
      ]),
      {
        name: 'Vistrel1',
        className: 'TVistrel',
        props: [
          ['Left', 8],
          ['Top', 95],
          ['Width', 400],
          ['Height', 407],
          ['AutoSize', Bool(true)],
          ['Color', Ident('clBlack')],
          ['HotSpotCursor', Ident('crDefault')],
          ['HotSpots', Collection(outlines.map(HotSpotItem))],
          ['Picture.Data', Binary(PictureData('TBitmap', mapBmp))],
          ['Transparent', Bool(false)],
          ['Stretch', Bool(false)],
          ['Version', Str('1.5.0.0')],
          ['OnHotSpotClick', Ident('Vistrel1HotSpotClick')],
        ],
      },
      {
        name: 'Button2',
        className: 'TButton',
        props: [
          ['Left', 8],
          ['Top', 8],
          ['Width', 161],
          ['Height', 25],
          ['Caption', Str('Start new quiz')],
          ['TabOrder', 1],
          ['OnClick', Ident('Button2Click')],
        ],
      },
    ],
  };
  return ObjectText(form);
}
