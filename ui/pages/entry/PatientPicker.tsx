import { useMemo } from 'react';
import type { Patient } from '../../db';

interface PatientPickerProps {
  patients: Patient[];
  searchText: string;
  onSearchTextChange: (text: string) => void;
  onPick: (patient: Patient) => void;
  onQuickCreate: () => void;
}

function matches(patient: Patient, text: string): boolean {
  return (
    patient.name.includes(text) ||
    patient.admission_no.includes(text) ||
    patient.bed_no.includes(text)
  );
}

// The cards of the in-ward patients, narrowed by the search text, and the quick create button.
export function PatientPicker({ patients, searchText, onSearchTextChange, onPick, onQuickCreate }: PatientPickerProps) {
  const shownPatients = useMemo(() => patients.filter((p) => matches(p, searchText)), [patients, searchText]);
  return (
    <div className="patient-select">
      <div className="search-bar">
        <input
          type="text"
          placeholder="搜索患者（床号/姓名/住院号）..."
          value={searchText}
          onChange={(e) => onSearchTextChange(e.target.value)}
        />
        <button className="btn-secondary" onClick={onQuickCreate}>
          快速建档
        </button>
      </div>
      <div className="patient-grid">
        {shownPatients.map((p) => (
          <div key={p.patient_id} className="patient-card" onClick={() => onPick(p)}>
            <div className="patient-card-bed">{p.bed_no}床</div>
            <div className="patient-card-name">{p.name}</div>
            <div className="patient-card-info">
              {p.diagnosis} | {p.vte_risk}
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
