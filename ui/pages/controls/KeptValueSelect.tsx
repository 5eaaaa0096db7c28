interface KeptValueSelectProps {
  options: readonly string[];
  value: string;
  onChange: (value: string) => void;
}

// A drop-down list that always shows what the form will save: a held value that the list does not
// offer (an old risk text, an examiner no longer listed, an empty name) comes first as its own option.
export function KeptValueSelect({ options, value, onChange }: KeptValueSelectProps) {
  const shown = options.includes(value) ? options : [value, ...options];
  return (
    <select value={value} onChange={(e) => onChange(e.target.value)}>
      {shown.map((option) => (
        <option key={option} value={option}>
          {option}
        </option>
      ))}
    </select>
  );
}
