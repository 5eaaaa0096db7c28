import { invoke } from './shell';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  defaultPath: string;
  filters: FileFilter[];
}

// Resolves to the chosen path, or null when the user cancels.
export function save(options: SaveDialogOptions): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options });
}
