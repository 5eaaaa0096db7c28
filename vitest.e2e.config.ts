import { defineConfig } from 'vitest/config';

// Browser tests: Debian's chromium driven by playwright-core against tests/testhost.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: true,
    maxWorkers: 4,
  },
});
