import { useEffect, useState, type FormEvent } from 'react';
import { todayDate } from '../../check_items';
import type { NewPatient, Patient } from '../../db';
import { errorText, notify } from '../../host';
import { AgeInput } from './AgeInput';
import { Field } from '../controls/Field';
import { KeptValueSelect } from '../controls/KeptValueSelect';

interface PatientFormProps {
  isOpen: boolean;
  onClose: () => void;
  onSave: (record: NewPatient) => Promise<void>;
  patient?: Patient | null;
}

const RISK_OPTIONS = ['中风险', '高风险'];

function emptyRecord(): NewPatient {
  return {
    bed_no: '',
    name: '',
    age: 0,
    admission_no: '',
    diagnosis: '',
    vte_risk: '中风险',
    admission_date: todayDate(),
    is_active: 1,
  };
}

function recordOf(patient: Patient): NewPatient {
  return {
    bed_no: patient.bed_no,
    name: patient.name,
    age: patient.age,
    admission_no: patient.admission_no,
    diagnosis: patient.diagnosis,
    vte_risk: patient.vte_risk,
    admission_date: patient.admission_date,
    is_active: patient.is_active,
  };
}

export function PatientForm({ isOpen, onClose, onSave, patient }: PatientFormProps) {
  const [record, setRecord] = useState<NewPatient>(emptyRecord);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    setRecord(patient ? recordOf(patient) : emptyRecord());
  }, [isOpen, patient]);

  if (!isOpen) return null;

  type TextField = 'bed_no' | 'name' | 'admission_no' | 'diagnosis' | 'admission_date';
  const input = (field: TextField, type = 'text') => (
    <input
      type={type}
      value={record[field]}
      onChange={(e) => setRecord((r) => ({ ...r, [field]: e.target.value }))}
      required
    />
  );

  const handleSubmit = async (e: FormEvent) => {
    e.preventDefault();
    setBusy(true);
    try {
      await onSave(record);
      setRecord(emptyRecord());
      onClose();
    } catch (err) {
      console.error('保存失败:', err);
      notify('保存失败：' + errorText(err));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal-content" onClick={(e) => e.stopPropagation()}>
        <h2>{patient ? '编辑患者' : '新增患者'}</h2>
        <form onSubmit={handleSubmit}>
          <div className="form-row">
            <Field label="床号">{input('bed_no')}</Field>
            <Field label="姓名">{input('name')}</Field>
          </div>
          <div className="form-row">
            <Field label="年龄">
              <AgeInput value={record.age} onChange={(age) => setRecord((r) => ({ ...r, age }))} />
            </Field>
            <Field label="住院号">{input('admission_no')}</Field>
          </div>
          <div className="form-row">
            <Field label="诊断">{input('diagnosis')}</Field>
          </div>
          <div className="form-row">
            <Field label="VTE风险等级">
              <KeptValueSelect
                options={RISK_OPTIONS}
                value={record.vte_risk}
                onChange={(risk) => setRecord((r) => ({ ...r, vte_risk: risk }))}
              />
            </Field>
            <Field label="入院日期">{input('admission_date', 'date')}</Field>
          </div>
          <div className="modal-actions">
            <button type="button" className="btn-secondary" onClick={onClose}>
              取消
            </button>
            <button type="submit" className="btn-primary" disabled={busy}>
              {busy ? '保存中...' : '保存'}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
