import type { ReactNode } from 'react';

// One cell of a form row: a plain caption above its control.
export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="form-group">
      <label>{label}</label>
      {children}
    </div>
  );
}
