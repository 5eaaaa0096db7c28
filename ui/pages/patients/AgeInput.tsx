import { useState } from 'react';

interface AgeInputProps {
  value: number;
  onChange: (age: number) => void;
}

// The leading whole number of what was typed ("12.9" → 12, "1e2" → 1); 0 when there is none.
function ageOf(typed: string): number {
  return parseInt(typed, 10) || 0;
}

// A number field that shows the kept age: a field that does not read as it is rewritten. While
// the engine holds an entry it cannot read yet ("-", "1e", reported as empty), the kept age is 0
// but the field is left alone, so that the next key completes what the user is typing.
export function AgeInput({ value, onChange }: AgeInputProps) {
  const [incomplete, setIncomplete] = useState(false);
  return (
    <input
      type="number"
      value={incomplete && value === 0 ? '' : value}
      onChange={(e) => {
        setIncomplete(e.target.validity.badInput);
        onChange(ageOf(e.target.value));
      }}
      min="0"
      max="150"
      required
    />
  );
}
