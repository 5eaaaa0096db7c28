// A statement of several lines: joined by one line feed, every later line indented five blanks.
export function statement(...lines: string[]): string {
  return lines.join('\n     ');
}
