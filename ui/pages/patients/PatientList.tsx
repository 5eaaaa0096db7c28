import { useEffect, useRef, useState } from 'react';
import type { NewPatient, Patient } from '../../db';
import { ask, errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { PatientForm } from './PatientForm';

export function PatientList() {
  const { patients, loadPatients, addPatient, updatePatient, dischargePatient, searchPatients } =
    useAppStore();
  const [showForm, setShowForm] = useState(false);
  const [editingPatient, setEditingPatient] = useState<Patient | null>(null);
  const [searchText, setSearchText] = useState('');
  const [rows, setRows] = useState<Patient[]>([]);
  // Only the newest search may fill the table; answers to older texts arrive too late to count.
  const searchSeq = useRef(0);

  useEffect(() => {
    void loadPatients();
  }, [loadPatients]);

  useEffect(() => {
    const seq = ++searchSeq.current;
    if (searchText === '') {
      setRows(patients);
      return;
    }
    searchPatients(searchText).then(
      (found) => {
        if (seq === searchSeq.current) setRows(found);
      },
      (err: unknown) => console.error('搜索患者失败:', err),
    );
  }, [searchText, patients, searchPatients]);

  const closeForm = () => {
    setShowForm(false);
    setEditingPatient(null);
  };

  const handleSave = async (record: NewPatient) => {
    if (editingPatient) {
      await updatePatient({ ...record, patient_id: editingPatient.patient_id });
    } else {
      await addPatient(record);
    }
    closeForm();
  };

  const handleDischarge = async (patientId: number) => {
    if (!(await ask('确定要为该患者办理出院吗？'))) return;
    try {
      await dischargePatient(patientId);
    } catch (err) {
      notify('出院失败：' + errorText(err));
    }
  };

  return (
    <div className="patient-list">
      <div className="page-header">
        <h2>患者档案管理</h2>
        <button
          className="btn-primary"
          onClick={() => {
            setEditingPatient(null);
            setShowForm(true);
          }}
        >
          新增患者
        </button>
      </div>
      <div className="search-bar">
        <input
          type="text"
          placeholder="搜索患者姓名/住院号..."
          value={searchText}
          onChange={(e) => setSearchText(e.target.value)}
        />
      </div>
      <table className="data-table">
        <thead>
          <tr>
            <th>床号</th>
            <th>姓名</th>
            <th>年龄</th>
            <th>住院号</th>
            <th>诊断</th>
            <th>VTE风险</th>
            <th>入院日期</th>
            <th>状态</th>
            <th>操作</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((p) => (
            <tr key={p.patient_id}>
              <td>{p.bed_no}</td>
              <td>{p.name}</td>
              <td>{p.age}</td>
              <td>{p.admission_no}</td>
              <td>{p.diagnosis}</td>
              <td>
                <span className={`risk-badge ${p.vte_risk}`}>{p.vte_risk}</span>
              </td>
              <td>{p.admission_date}</td>
              <td>
                {p.is_active === 1 ? (
                  <span className="status-badge active">在院</span>
                ) : (
                  <span className="status-badge inactive">出院</span>
                )}
              </td>
              <td>
                <button
                  className="btn-link"
                  onClick={() => {
                    setEditingPatient(p);
                    setShowForm(true);
                  }}
                >
                  编辑
                </button>
                {p.is_active === 1 && (
                  <button className="btn-link" onClick={() => void handleDischarge(p.patient_id)}>
                    出院
                  </button>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <PatientForm
        isOpen={showForm}
        onClose={closeForm}
        onSave={handleSave}
        patient={editingPatient}
      />
    </div>
  );
}
