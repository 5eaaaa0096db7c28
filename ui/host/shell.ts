// The page's one door to the host: the invoke function that the shell's page script installs.

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | ArrayBufferView;

export interface InvokeOptions {
  headers?: Record<string, string>;
}

interface ShellBridge {
  invoke(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    __SHELL__: ShellBridge;
  }
}

export function invoke<T>(command: string, args: InvokeArgs = {}, options: InvokeOptions = {}): Promise<T> {
  return window.__SHELL__.invoke(command, args, options) as Promise<T>;
}
