import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import {
  CHECK_ITEMS,
  countDefects,
  currentTimestamp,
  todayDate,
  type CheckItemKey,
} from '../../check_items';
import type { CheckRecord, Examiner, NewPatient, Patient } from '../../db';
import { errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { Field } from '../controls/Field';
import { KeptValueSelect } from '../controls/KeptValueSelect';
import { PatientForm } from '../patients/PatientForm';

type Answers = Record<CheckItemKey, string>;

type CheckForm = Answers & {
  check_date: string;
  examiner: string;
  other_reason: string;
  remark: string;
};

function normalAnswers(): Answers {
  const answers = {} as Answers;
  for (const item of CHECK_ITEMS) answers[item.key] = item.options[0];
  return answers;
}

// The form of a patient without an earlier check.
function freshForm(currentExaminer: string, examiners: Examiner[]): CheckForm {
  return {
    check_date: todayDate(),
    examiner: currentExaminer || examiners[0]?.name || '',
    ...normalAnswers(),
    other_reason: '',
    remark: '',
  };
}

// Starts from the latest check's answers; its date and time stamps are not taken over.
function formFromLast(last: CheckRecord, currentExaminer: string): CheckForm {
  const answers = {} as Answers;
  for (const item of CHECK_ITEMS) answers[item.key] = last[item.key];
  return {
    check_date: todayDate(),
    examiner: currentExaminer || last.examiner,
    ...answers,
    other_reason: last.other_reason ?? '',
    remark: last.remark ?? '',
  };
}

function matches(patient: Patient, text: string): boolean {
  return (
    patient.name.includes(text) ||
    patient.admission_no.includes(text) ||
    patient.bed_no.includes(text)
  );
}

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
  const [form, setForm] = useState<CheckForm>(() => freshForm(currentExaminer, examiners));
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

  const shownPatients = useMemo(
    () => activePatients.filter((p) => matches(p, searchText)),
    [activePatients, searchText],
  );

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
    const withLaterChoice = (filled: CheckForm): CheckForm =>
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

  const setAllNormal = () => setForm((f) => ({ ...f, ...normalAnswers(), other_reason: '' }));

  const handleSubmit = async (e: FormEvent) => {
    e.preventDefault();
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

  const examinerNames = examiners.map((x) => x.name);
  const note = (field: 'other_reason' | 'remark', caption: string, placeholder: string) => (
    <div className="check-item">
      <label>{caption}</label>
      <textarea
        rows={2}
        placeholder={placeholder}
        value={form[field]}
        onChange={(e) => setForm((f) => ({ ...f, [field]: e.target.value }))}
      />
    </div>
  );

  return (
    <div className="checklist-entry">
      <h2>查检录入</h2>
      {!selectedPatient ? (
        <div className="patient-select">
          <div className="search-bar">
            <input
              type="text"
              placeholder="搜索患者（床号/姓名/住院号）..."
              value={searchText}
              onChange={(e) => setSearchText(e.target.value)}
            />
            <button className="btn-secondary" onClick={() => setQuickCreateOpen(true)}>
              快速建档
            </button>
          </div>
          <div className="patient-grid">
            {shownPatients.map((p) => (
              <div key={p.patient_id} className="patient-card" onClick={() => pickPatient(p)}>
                <div className="patient-card-bed">{p.bed_no}床</div>
                <div className="patient-card-name">{p.name}</div>
                <div className="patient-card-info">
                  {p.diagnosis} | {p.vte_risk}
                </div>
              </div>
            ))}
          </div>
        </div>
      ) : (
        <div className="checklist-form">
          <div className="selected-patient-info">
            <span>当前患者：{selectedPatient.name}</span>
            <span>床号：{selectedPatient.bed_no}</span>
            <span>住院号：{selectedPatient.admission_no}</span>
            <button className="btn-link" onClick={backToCards}>
              重新选择
            </button>
          </div>
          <form onSubmit={handleSubmit}>
            <div className="form-row">
              <Field label="查检日期">
                <input
                  type="date"
                  value={form.check_date}
                  onChange={(e) => setForm((f) => ({ ...f, check_date: e.target.value }))}
                  required
                />
              </Field>
              <Field label="查检人">
                <KeptValueSelect
                  options={examinerNames}
                  value={form.examiner}
                  onChange={(name) => setForm((f) => ({ ...f, examiner: name }))}
                />
              </Field>
            </div>
            <div className="check-items">
              <div className="check-item-header">
                <span>查检项目</span>
                <button type="button" className="btn-all-normal" onClick={setAllNormal}>
                  全部正常
                </button>
              </div>
              {CHECK_ITEMS.map((item) => (
                <div key={item.key} className="check-item">
                  <label>{item.label}</label>
                  <div className="radio-group">
                    {item.options.map((option) => (
                      <label key={option} className="radio-label">
                        <input
                          type="radio"
                          name={item.key}
                          value={option}
                          checked={form[item.key] === option}
                          onChange={() => setForm((f) => ({ ...f, [item.key]: option }))}
                        />
                        {option}
                      </label>
                    ))}
                  </div>
                </div>
              ))}
              {note('other_reason', '其他原因', '如有其他问题请在此说明...')}
              {note('remark', '备注', '备注信息...')}
            </div>
            <div className="defect-summary">
              当前查检共发现 <strong>{countDefects(form)}</strong> 项缺陷
            </div>
            <div className="form-actions">
              <button type="button" className="btn-secondary" onClick={backToCards}>
                取消
              </button>
              <button type="submit" className="btn-primary" disabled={saving || lookupPending}>
                {saving ? '保存中...' : '保存查检记录'}
              </button>
            </div>
          </form>
        </div>
      )}
      <PatientForm
        isOpen={quickCreateOpen}
        onClose={() => setQuickCreateOpen(false)}
        onSave={handleQuickCreate}
      />
    </div>
  );
}
