import { useEffect, useState } from 'react';
import type { Examiner } from '../../db';
import { ask, errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { ExaminerAddForm } from './ExaminerAddForm';
import { examinerQuestion } from './examinerName';

// The list holds active examiners only; the inactive branch of the status cell and its
// action stay written for a list that would show both.
function statusOf(examiner: Examiner) {
  return examiner.is_active
    ? { pill: '启用', pillClass: 'active', action: '停用', flag: 0 }
    : { pill: '停用', pillClass: 'inactive', action: '启用', flag: 1 };
}

export function ExaminerManagement() {
  const { examiners, loadExaminers, addExaminer, toggleExaminerStatus, deleteExaminer } = useAppStore();
  const [showForm, setShowForm] = useState(false);
  // Counts the clicks on 添加医护人员: each one shows the form anew, also when it is already shown.
  const [formShowings, setFormShowings] = useState(0);

  useEffect(() => {
    void loadExaminers();
  }, [loadExaminers]);

  const handleToggle = async (examiner: Examiner) => {
    const { action, flag } = statusOf(examiner);
    if (!(await ask(examinerQuestion(action, examiner.name)))) return;
    try {
      await toggleExaminerStatus(examiner.id, flag);
    } catch (error) {
      notify(`${action}失败：${errorText(error)}`);
    }
  };

  const handleDelete = async (examiner: Examiner) => {
    if (!(await ask(examinerQuestion('删除', examiner.name)))) return;
    try {
      await deleteExaminer(examiner.id);
    } catch (error) {
      notify(`删除失败：${errorText(error)}`);
    }
  };

  return (
    <div className="examiner-management">
      <div className="page-header">
        <h2>医护人员管理</h2>
        <button
          type="button"
          className="btn-primary"
          onClick={() => {
            setShowForm(true);
            setFormShowings((count) => count + 1);
          }}
        >
          添加医护人员
        </button>
      </div>
      {showForm ? (
        <ExaminerAddForm
          showing={formShowings}
          listedNames={examiners.map((examiner) => examiner.name)}
          onAdd={addExaminer}
          onClose={() => setShowForm(false)}
        />
      ) : null}
      {examiners.length === 0 ? (
        <div className="no-data">暂无医护人员，请添加</div>
      ) : (
        <table className="data-table">
          <thead>
            <tr>
              <th>序号</th>
              <th>姓名</th>
              <th>状态</th>
              <th>操作</th>
            </tr>
          </thead>
          <tbody>
            {examiners.map((examiner, index) => {
              const status = statusOf(examiner);
              return (
                <tr key={examiner.id}>
                  <td>{index + 1}</td>
                  <td>{examiner.name}</td>
                  <td>
                    <span className={`status-badge ${status.pillClass}`}>{status.pill}</span>
                  </td>
                  <td>
                    <button type="button" className="btn-link" onClick={() => void handleToggle(examiner)}>
                      {status.action}
                    </button>
                    <button type="button" className="btn-link" onClick={() => void handleDelete(examiner)}>
                      删除
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}
