import { strFromU8, unzipSync } from 'fflate';

// Reads back the one sheet of a workbook as the tests need it: cells by reference with their
// type, the used range, the column widths and the ignored-error ranges.

export interface SheetCell {
  type: 'number' | 'text';
  value: string;
}

export interface ColumnWidth {
  min: number;
  max: number;
  width: number;
  customWidth: boolean;
}

export interface SheetContent {
  sheetNames: string[];
  dimension: string | null;
  cells: Map<string, SheetCell>;
  cols: ColumnWidth[];
  numberStoredAsText: string[];
  xml: string;
}

function parse(xml: string): Document {
  return new DOMParser().parseFromString(xml, 'application/xml');
}

export function readSheet(bytes: Uint8Array): SheetContent {
  const files = unzipSync(bytes);
  const text = (name: string) => (files[name] ? strFromU8(files[name]) : null);
  const book = parse(text('xl/workbook.xml')!);
  const sheetNames = [...book.getElementsByTagName('sheet')].map((sheet) => sheet.getAttribute('name')!);
  const sheetPaths = Object.keys(files).filter((name) => name.startsWith('xl/worksheets/'));
  if (sheetPaths.length !== 1) throw new Error(`expected one worksheet, found ${sheetPaths.length}`);
  const xml = text(sheetPaths[0])!;
  const sheet = parse(xml);

  const sharedXml = text('xl/sharedStrings.xml');
  const shared = sharedXml
    ? [...parse(sharedXml).getElementsByTagName('si')].map((si) => si.textContent ?? '')
    : [];

  const cells = new Map<string, SheetCell>();
  for (const c of sheet.getElementsByTagName('c')) {
    const kind = c.getAttribute('t');
    const raw = c.getElementsByTagName('v')[0]?.textContent ?? c.getElementsByTagName('t')[0]?.textContent ?? '';
    if (kind === null || kind === 'n') cells.set(c.getAttribute('r')!, { type: 'number', value: raw });
    else if (kind === 's') cells.set(c.getAttribute('r')!, { type: 'text', value: shared[Number(raw)] });
    else if (kind === 'str' || kind === 'inlineStr') cells.set(c.getAttribute('r')!, { type: 'text', value: raw });
    else throw new Error(`unexpected cell type ${kind}`);
  }

  const cols = [...sheet.getElementsByTagName('col')].map((col) => ({
    min: Number(col.getAttribute('min')),
    max: Number(col.getAttribute('max')),
    width: Number(col.getAttribute('width')),
    customWidth: col.getAttribute('customWidth') === '1',
  }));

  const numberStoredAsText = [...sheet.getElementsByTagName('ignoredError')]
    .filter((e) => e.getAttribute('numberStoredAsText') === '1')
    .map((e) => e.getAttribute('sqref')!);

  return {
    sheetNames,
    dimension: sheet.getElementsByTagName('dimension')[0]?.getAttribute('ref') ?? null,
    cells,
    cols,
    numberStoredAsText,
    xml,
  };
}

// The widths as given in characters, column by column (index 0 = column A).
export function widthsInCharacters(cols: ColumnWidth[]): number[] {
  return cols.map((col) => {
    if (col.min !== col.max || !col.customWidth) throw new Error(`unexpected col ${JSON.stringify(col)}`);
    return col.width - 213 / 256;
  });
}
