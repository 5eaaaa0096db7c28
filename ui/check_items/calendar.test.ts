import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { currentTimestamp, defaultPeriod, todayDate } from './calendar';

const originalZone = process.env.TZ;

function at(zone: string, instant: string) {
  process.env.TZ = zone;
  vi.setSystemTime(new Date(instant));
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = originalZone;
});

describe('today is the ward’s local date, not the UTC date', () => {
  test.each([
    ['Asia/Shanghai', '2026-04-25T23:59:59.999+08:00', '2026-04-25'],
    ['Asia/Shanghai', '2026-04-26T00:00:00.000+08:00', '2026-04-26'],
    // Before 08:00 in Shanghai the UTC date is still the day before.
    ['Asia/Shanghai', '2026-04-26T07:59:59.999+08:00', '2026-04-26'],
    ['UTC', '2026-04-25T23:59:59.999Z', '2026-04-25'],
    ['UTC', '2026-04-26T00:00:00.000Z', '2026-04-26'],
    ['America/New_York', '2026-04-25T22:00:00.000-04:00', '2026-04-25'],
  ])('in %s at %s today is %s', (zone, instant, expected) => {
    at(zone, instant);
    expect(todayDate()).toBe(expected);
  });

  test('reads the clock anew at every call', () => {
    at('Asia/Shanghai', '2026-04-25T23:59:59.999+08:00');
    expect(todayDate()).toBe('2026-04-25');
    vi.advanceTimersByTime(1);
    expect(todayDate()).toBe('2026-04-26');
  });
});

describe('default period covers 31 local dates ending today', () => {
  test.each([
    ['Asia/Shanghai', '2026-04-26T00:30:00+08:00', '2026-03-27', '2026-04-26'],
    ['Asia/Shanghai', '2026-04-26T23:30:00+08:00', '2026-03-27', '2026-04-26'],
    ['Asia/Shanghai', '2026-03-01T06:00:00+08:00', '2026-01-30', '2026-03-01'],
    ['Asia/Shanghai', '2028-03-01T07:59:00+08:00', '2028-01-31', '2028-03-01'],
    // Thirty days back across a daylight-saving change is still thirty calendar dates.
    ['Europe/Berlin', '2026-04-10T00:30:00+02:00', '2026-03-11', '2026-04-10'],
    ['Europe/Berlin', '2026-11-05T23:30:00+01:00', '2026-10-06', '2026-11-05'],
  ])('in %s at %s the period runs from %s to %s', (zone, instant, start, end) => {
    at(zone, instant);
    expect(defaultPeriod()).toEqual({ start, end });
  });
});

test('time stamps stay UTC with milliseconds whatever the zone', () => {
  at('Asia/Shanghai', '2026-04-26T01:02:03.004Z');
  expect(currentTimestamp()).toBe('2026-04-26T01:02:03.004Z');
});
