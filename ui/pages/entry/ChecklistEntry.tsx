import { useEffect, useRef, useState } from 'react';
import { currentTimestamp } from '../../check_items';
import type { NewPatient, Patient } from '../../db';
import { errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { PatientForm } from '../patients/PatientForm';
import { CheckForm } from './CheckForm';
import { freshForm, formFromLast, type CheckFormValues } from './checkFormValues';
import { PatientPicker } from './PatientPicker';

export function ChecklistEntry() {
  const {
    activePatients,
    examiners,
    currentExaminer,
    loadActivePatients,
    loadExaminers,
    addPatient,
    addChecklist,
    getLastChecklist,
  } = useAppStore();
  const [selectedPatient, setSelectedPatient] = useState<Patient | null>(null);
  const [quickCreateOpen, setQuickCreateOpen] = useState(false);
  const [searchText, setSearchText] = useState('');
  const [saving, setSaving] = useState(false);
  const [lookupPending, setLookupPending] = useState(false);
  const [form, setForm] = useState<CheckFormValues>(() => freshForm(currentExaminer, examiners));
  // Each pick, and each return to the cards, gets a new number; a lookup answer or a save
  // outcome that belongs to an older number no longer concerns the form on screen.
  const pickSeq = useRef(0);
  // A header choice made after the click, while the lookup runs, still has the last word.
  const examinerChosenSincePick = useRef('');

  useEffect(() => {
    void loadActivePatients();
    void loadExaminers();
  }, [loadActivePatients, loadExaminers]);

  useEffect(() => {
    if (!currentExaminer) return;
    examinerChosenSincePick.current = currentExaminer;
    setForm((f) => ({ ...f, examiner: currentExaminer }));
  }, [currentExaminer]);

  const backToCards = () => {
    pickSeq.current++;
    setSelectedPatient(null);
    setLookupPending(false);
  };

  const pickPatient = (patient: Patient) => {
    const seq = ++pickSeq.current;
    const examinerAtPick = currentExaminer;
    const examinersAtPick = examiners;
    examinerChosenSincePick.current = '';
    const withLaterChoice = (filled: CheckFormValues): CheckFormValues =>
      examinerChosenSincePick.current ? { ...filled, examiner: examinerChosenSincePick.current } : filled;
    setSelectedPatient(patient);
    setLookupPending(true);
    getLastChecklist(patient.patient_id)
      .then(
        (last) => {
          if (seq !== pickSeq.current) return;
          setForm(
            withLaterChoice(last ? formFromLast(last, examinerAtPick) : freshForm(examinerAtPick, examinersAtPick)),
          );
        },
        (err: unknown) => {
          if (seq !== pickSeq.current) return;
          setForm(withLaterChoice(freshForm(examinerAtPick, examinersAtPick)));
          notify('读取上次查检记录失败：' + errorText(err));
        },
      )
      .finally(() => {
        if (seq === pickSeq.current) setLookupPending(false);
      });
  };

  const handleSubmit = async () => {
    if (!selectedPatient || lookupPending) return;
    const seq = pickSeq.current;
    setSaving(true);
    const stamp = currentTimestamp();
    try {
      await addChecklist({
        patient_id: selectedPatient.patient_id,
        ...form,
        created_at: stamp,
        updated_at: stamp,
      });
      notify('查检记录保存成功！');
      if (seq === pickSeq.current) backToCards();
    } catch (err) {
      notify('保存失败：' + errorText(err));
    } finally {
      setSaving(false);
    }
  };

  const handleQuickCreate = async (record: NewPatient) => {
    await addPatient(record);
    await loadActivePatients();
  };

  return (
    <div className="checklist-entry">
      <h2>查检录入</h2>
      {!selectedPatient ? (
        <PatientPicker
          patients={activePatients}
          searchText={searchText}
          onSearchTextChange={setSearchText}
          onPick={pickPatient}
          onQuickCreate={() => setQuickCreateOpen(true)}
        />
      ) : (
        <CheckForm
          patient={selectedPatient}
          values={form}
          onChange={setForm}
          examinerNames={examiners.map((x) => x.name)}
          saving={saving}
          lookupPending={lookupPending}
          onSubmit={() => void handleSubmit()}
          onBack={backToCards}
        />
      )}
      <PatientForm
        isOpen={quickCreateOpen}
        onClose={() => setQuickCreateOpen(false)}
        onSave={handleQuickCreate}
      />
    </div>
  );
}
