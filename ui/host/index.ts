export { invoke } from './shell';
export type { InvokeArgs, InvokeOptions } from './shell';
export { Database } from './database';
export type { QueryResult, SqlValue } from './database';
export { save } from './dialog';
export type { FileFilter, SaveDialogOptions } from './dialog';
export { writeFile } from './fs';
export { ask, notify } from './messages';
export { errorText } from './errors';
