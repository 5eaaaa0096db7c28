import type { Dispatch, FormEvent, SetStateAction } from 'react';
import { CHECK_ITEMS, countDefects } from '../../check_items';
import type { Patient } from '../../db';
import { Field } from '../controls/Field';
import { KeptValueSelect } from '../controls/KeptValueSelect';
import { normalAnswers, type CheckFormValues } from './checkFormValues';

interface CheckFormProps {
  patient: Patient;
  values: CheckFormValues;
  onChange: Dispatch<SetStateAction<CheckFormValues>>;
  examinerNames: string[];
  saving: boolean;
  lookupPending: boolean;
  onSubmit: () => void;
  onBack: () => void;
}

// The check of the picked patient: date, examiner, the eight answers, the notes and the live
// defect count.
export function CheckForm({
  patient,
  values,
  onChange,
  examinerNames,
  saving,
  lookupPending,
  onSubmit,
  onBack,
}: CheckFormProps) {
  const setAllNormal = () => onChange((f) => ({ ...f, ...normalAnswers(), other_reason: '' }));

  const handleSubmit = (e: FormEvent) => {
    e.preventDefault();
    onSubmit();
  };

  const note = (field: 'other_reason' | 'remark', caption: string, placeholder: string) => (
    <div className="check-item">
      <label>{caption}</label>
      <textarea
        rows={2}
        placeholder={placeholder}
        value={values[field]}
        onChange={(e) => onChange((f) => ({ ...f, [field]: e.target.value }))}
      />
    </div>
  );

  return (
    <div className="checklist-form">
      <div className="selected-patient-info">
        <span>当前患者：{patient.name}</span>
        <span>床号：{patient.bed_no}</span>
        <span>住院号：{patient.admission_no}</span>
        <button className="btn-link" onClick={onBack}>
          重新选择
        </button>
      </div>
      <form onSubmit={handleSubmit}>
        <div className="form-row">
          <Field label="查检日期">
            <input
              type="date"
              value={values.check_date}
              onChange={(e) => onChange((f) => ({ ...f, check_date: e.target.value }))}
              required
            />
          </Field>
          <Field label="查检人">
            <KeptValueSelect
              options={examinerNames}
              value={values.examiner}
              onChange={(name) => onChange((f) => ({ ...f, examiner: name }))}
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
                      checked={values[item.key] === option}
                      onChange={() => onChange((f) => ({ ...f, [item.key]: option }))}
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
          当前查检共发现 <strong>{countDefects(values)}</strong> 项缺陷
        </div>
        <div className="form-actions">
          <button type="button" className="btn-secondary" onClick={onBack}>
            取消
          </button>
          <button type="submit" className="btn-primary" disabled={saving || lookupPending}>
            {saving ? '保存中...' : '保存查检记录'}
          </button>
        </div>
      </form>
    </div>
  );
}
