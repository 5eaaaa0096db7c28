import { useEffect, useRef, useState } from 'react';
import { getDefectStatistics, type DefectStatistics } from '../../db';
import type { DateRange } from '../../check_items';

// Before the first answer: no checks and no counts at all.
const NO_FIGURES: DefectStatistics = { totalChecks: 0, defectCounts: {} as DefectStatistics['defectCounts'] };

// Loads the figures of the period anew on every change of a bound. Loads are not
// cancelled, so only the newest one may land: an older answer that arrives last would
// otherwise show figures of dates the fields no longer hold.
export function useDefectStatistics(period: DateRange) {
  const [figures, setFigures] = useState<DefectStatistics>(NO_FIGURES);
  // Loading from the first render, so the empty-state text never flashes before the first answer.
  const [loading, setLoading] = useState(true);
  const latest = useRef(0);

  useEffect(() => {
    const request = ++latest.current;
    setLoading(true);
    getDefectStatistics(period.start, period.end).then(
      (answer) => {
        if (request === latest.current) setFigures(answer);
      },
      (error: unknown) => console.error('Failed to load statistics:', error),
    ).finally(() => {
      if (request === latest.current) setLoading(false);
    });
  }, [period.start, period.end]);

  return { figures, loading };
}
