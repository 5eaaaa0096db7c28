import { save, writeFile } from '../host';

// Asks where to put bytes already serialised; false when the user cancels the dialog.
export async function saveWorkbook(bytes: Uint8Array, defaultPath: string): Promise<boolean> {
  const path = await save({ defaultPath, filters: [{ name: 'Excel', extensions: ['xlsx'] }] });
  if (path === null) return false;
  await writeFile(path, bytes);
  return true;
}
