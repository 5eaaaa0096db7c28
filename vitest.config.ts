import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// Page unit tests: pure logic and components with a DOM, beside the code.
export default defineConfig({
  plugins: [react()],
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    passWithNoTests: false,
  },
});
