// The sheet's own limits, read from its text: what it may select by, what it may load,
// and which colours it may use.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, test } from 'vitest';

const TEXT = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'index.css'), 'utf8');

const CODE = TEXT.replace(/\/\*[\s\S]*?\*\//g, '');

// Every colour the page may show, written as the sheet writes it.
const PALETTE = [
  '#2c5282', '#2a4365', '#fff', '#333', '#f5f5f5', '#2d3748', '#4a5568', '#718096', '#e2e8f0',
  '#cbd5e0', '#a0aec0', '#f7fafc', '#ebf8ff', '#48bb78', '#38a169', '#fef3c7', '#92400e', '#fed7d7',
  '#9b2c2c', '#c6f6d5', '#276749', '#fffaf0', '#fbd38d', '#975a16', '#c53030', '#fff5f5', '#f0fff4',
  '#0000001a', '#00000080', '#fffc', '#ffffff1a', '#fff3', '#ffffffe6', '#ffffff26', '#ffffff40',
  'rgba(255,255,255,.3)',
];

const PSEUDO_CLASSES = [':hover', ':focus', ':disabled', ':last-child'];

function parse(): { styles: CSSStyleRule[]; media: CSSMediaRule[]; others: CSSRule[] } {
  const element = document.createElement('style');
  element.textContent = TEXT;
  document.head.append(element);
  const styles: CSSStyleRule[] = [];
  const media: CSSMediaRule[] = [];
  const others: CSSRule[] = [];
  const walk = (rules: CSSRuleList) => {
    for (const rule of Array.from(rules)) {
      if (rule instanceof CSSStyleRule) styles.push(rule);
      else if (rule instanceof CSSMediaRule) {
        media.push(rule);
        walk(rule.cssRules);
      } else others.push(rule);
    }
  };
  walk(element.sheet!.cssRules);
  element.remove();
  return { styles, media, others };
}

const { styles, media, others } = parse();
const selectors = styles.flatMap((rule) => rule.selectorText.split(',').map((part) => part.trim()));

describe('what the sheet selects by', () => {
  test('the sheet parses into rules at all', () => {
    // A stray brace would swallow the rest of the text without an error.
    expect(styles.length).toBeGreaterThan(100);
    expect(CODE.split('{').length).toBe(CODE.split('}').length);
  });

  test('no selector names an element id', () => {
    expect(selectors.filter((selector) => selector.includes('#'))).toEqual([]);
  });

  test('only hover, focus, disabled and last-child as states, and no pseudo-elements', () => {
    const used = selectors.flatMap((selector) => selector.match(/::?[\w-]+(\([^)]*\))?/g) ?? []);
    expect(used.filter((pseudo) => !PSEUDO_CLASSES.includes(pseudo))).toEqual([]);
  });

  test('the one attribute selector is the radio input of a radio choice', () => {
    const withAttribute = selectors.filter((selector) => selector.includes('['));
    expect(withAttribute).toEqual(['.radio-label input[type=radio]']);
  });

  test('only the busy primary button has a disabled look', () => {
    // Disabled export and link buttons keep their normal colours.
    expect(selectors.filter((selector) => selector.includes(':disabled'))).toEqual(['.btn-primary:disabled']);
  });

  test('the risk pill modifiers are the risk texts themselves', () => {
    expect(selectors.filter((selector) => selector.startsWith('.risk-badge.'))).toEqual([
      '.risk-badge.中风险',
      '.risk-badge.高风险',
    ]);
  });
});

describe('what the sheet may contain', () => {
  test('exactly one media query, the narrow view up to 768px', () => {
    expect(media.map((rule) => rule.media.mediaText)).toEqual(['(max-width: 768px)']);
    expect(CODE.match(/@[\w-]+/g)).toEqual(['@media']);
    expect(others).toEqual([]);
  });

  test.each([
    ['custom properties', /--[\w-]|var\(/],
    ['downloaded fonts or images', /url\(|@font-face|@import|image-set\(/],
    ['animations', /@keyframes|animation/],
    ['gradients', /gradient\(/],
  ])('no %s', (_what, pattern) => {
    expect(CODE).not.toMatch(pattern);
  });

  test('transitions are the short "all .2s" only', () => {
    const transitions: string[] = CODE.match(/transition\s*:[^;]+/g) ?? [];
    expect(transitions.length).toBeGreaterThan(0);
    expect(new Set(transitions.map((declaration) => declaration.replace(/\s+/g, ' ')))).toEqual(
      new Set(['transition: all 0.2s']),
    );
  });

  test('every colour comes from the palette and every palette colour is used', () => {
    const colours: string[] = CODE.match(/#[0-9a-fA-F]{3,8}\b|rgba?\([^)]*\)|hsla?\([^)]*\)/g) ?? [];
    expect([...new Set(colours)].filter((colour) => !PALETTE.includes(colour))).toEqual([]);
    expect(PALETTE.filter((colour) => !colours.includes(colour))).toEqual([]);
  });

  test('no named colours stand in for palette entries', () => {
    const named = CODE.match(/(?:color|background|border[\w-]*)\s*:[^;]*\b(white|black|red|green|blue|gray|grey|transparent)\b/g);
    expect(named).toBeNull();
  });
});
