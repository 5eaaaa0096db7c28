import { build, type Rolldown } from 'vite';
import { fileURLToPath } from 'node:url';

let bundled: Promise<string> | null = null;

// The test-only entry as one classic script, built once per test file.
export function coreBundle(): Promise<string> {
  bundled ??= (async () => {
    const result = await build({
      configFile: false,
      logLevel: 'warn',
      define: { 'process.env.NODE_ENV': JSON.stringify('production') },
      build: {
        write: false,
        minify: false,
        lib: {
          entry: fileURLToPath(new URL('./coreEntry.ts', import.meta.url)),
          formats: ['iife'],
          name: 'coreBundle',
        },
      },
    });
    const outputs = (Array.isArray(result) ? result : [result]) as Rolldown.RolldownOutput[];
    return outputs[0].output[0].code;
  })();
  return bundled;
}
