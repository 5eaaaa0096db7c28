import type { DateRange } from '../../check_items';

interface DateRangeFieldsProps {
  period: DateRange;
  onChange: (period: DateRange) => void;
}

// A cleared or half-typed date input reports the empty text, which becomes the bound.
export function DateRangeFields({ period, onChange }: DateRangeFieldsProps) {
  return (
    <div className="date-range">
      <label>开始日期</label>
      <input type="date" value={period.start} onChange={(event) => onChange({ ...period, start: event.target.value })} />
      <label>结束日期</label>
      <input type="date" value={period.end} onChange={(event) => onChange({ ...period, end: event.target.value })} />
    </div>
  );
}
