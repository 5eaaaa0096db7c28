// The shell's dialog script replaces alert and confirm with native boxes: alert is not waited for,
// confirm answers with a promise. A plain browser's synchronous confirm works here as well.

export function notify(text: string): void {
  window.alert(text);
}

export function ask(question: string): Promise<boolean> {
  const answer: boolean | Promise<boolean> = window.confirm(question);
  return Promise.resolve(answer);
}
