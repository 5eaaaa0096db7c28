import { invoke } from './shell';

export type SqlValue = string | number | null;

export interface QueryResult {
  rowsAffected: number;
  // Missing when the host's answer carries no second element.
  lastInsertId: number | undefined;
}

export class Database {
  readonly path: string;

  private constructor(path: string) {
    this.path = path;
  }

  static async load(url: string): Promise<Database> {
    const path = await invoke<string>('plugin:sql|load', { db: url });
    return new Database(path);
  }

  select<T>(query: string, values: SqlValue[] = []): Promise<T[]> {
    return invoke<T[]>('plugin:sql|select', { db: this.path, query, values });
  }

  async execute(query: string, values: SqlValue[] = []): Promise<QueryResult> {
    const [rowsAffected, lastInsertId] = await invoke<[number, number?]>('plugin:sql|execute', {
      db: this.path,
      query,
      values,
    });
    return { rowsAffected, lastInsertId };
  }

  close(url: string = this.path): Promise<void> {
    return invoke<void>('plugin:sql|close', { db: url });
  }
}
