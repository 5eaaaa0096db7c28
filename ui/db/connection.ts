import { Database } from '../host';

const DATABASE_URL = 'sqlite:quel_brin.db';

let handle: Database | null = null;

// Loads that overlap while the slot is empty each ask the host; every answer names the same
// database, so whichever lands last is as good as the first.
export async function getDatabase(): Promise<Database> {
  if (handle) return handle;
  handle = await Database.load(DATABASE_URL);
  return handle;
}
