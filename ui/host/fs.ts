import { invoke } from './shell';

// The page passes no write options: the header then holds the text "undefined", which the host
// reads as "use the defaults" (create, truncate, write).
const NO_WRITE_OPTIONS = String(JSON.stringify(undefined));

export function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  return invoke<void>('plugin:fs|write_file', bytes, {
    headers: { path: encodeURIComponent(path), options: NO_WRITE_OPTIONS },
  });
}
