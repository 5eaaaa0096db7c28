import { useEffect, useRef, useState, type FormEvent } from 'react';
import { errorText } from '../../host';
import { examinerNameError, normaliseExaminerName } from './examinerName';

interface ExaminerAddFormProps {
  // Changes each time the form is shown, the first time included.
  showing: number;
  listedNames: readonly string[];
  onAdd: (name: string) => Promise<unknown>;
  onClose: () => void;
}

// Mounted when the form appears, so the name starts empty. Showing it again while it is
// open keeps the typed name but drops the message and puts the focus back on the name.
export function ExaminerAddForm({ showing, listedNames, onAdd, onClose }: ExaminerAddFormProps) {
  const [name, setName] = useState('');
  const [error, setError] = useState('');
  const nameInput = useRef<HTMLInputElement>(null);

  useEffect(() => {
    setError('');
    nameInput.current?.focus();
  }, [showing]);

  const handleSubmit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = normaliseExaminerName(name);
    const invalid = examinerNameError(trimmed, listedNames);
    if (invalid) {
      setError(invalid);
      return;
    }
    try {
      await onAdd(trimmed);
      onClose();
    } catch (failure) {
      // The typed name stays, so a name that is still taken can be corrected in place.
      setError(`添加失败：${errorText(failure)}`);
    }
  };

  return (
    <form className="add-form" onSubmit={(event) => void handleSubmit(event)}>
      <div className="form-row">
        <div className="form-group" style={{ flex: 1 }}>
          <label>姓名</label>
          <input
            ref={nameInput}
            type="text"
            value={name}
            placeholder="输入医护人员姓名"
            onChange={(event) => {
              setName(event.target.value);
              setError('');
            }}
          />
          {error ? <div className="error-text">{error}</div> : null}
        </div>
        <div className="form-actions" style={{ alignSelf: 'flex-end' }}>
          <button type="submit" className="btn-primary">
            确认添加
          </button>
          <button type="button" className="btn-secondary" onClick={onClose}>
            取消
          </button>
        </div>
      </div>
    </form>
  );
}
