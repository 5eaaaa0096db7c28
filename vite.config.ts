import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The page lives in ui/; the host embeds whatever dist/ holds.
export default defineConfig({
  root: 'ui',
  publicDir: 'public',
  plugins: [react()],
  server: { port: 1420, strictPort: true },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsDir: 'assets',
  },
});
