import { utils, write } from '@e965/xlsx';

export type SheetRow = Record<string, string | number | null | undefined>;

// One sheet from rows whose keys are the column headers in column order; widths in characters
// from column A on. A null or undefined value leaves its cell out.
export function buildWorkbook(sheetName: string, rows: SheetRow[], widths: number[]): Uint8Array {
  const sheet = utils.json_to_sheet(rows);
  sheet['!cols'] = widths.map((wch) => ({ wch }));
  const book = utils.book_new();
  utils.book_append_sheet(book, sheet, sheetName);
  const bytes: ArrayBuffer = write(book, { type: 'array', bookType: 'xlsx' });
  return new Uint8Array(bytes);
}
