// Host failures arrive as plain text; failures raised in the page read "Name: message".
export function errorText(error: unknown): string {
  return typeof error === 'string' ? error : String(error);
}
