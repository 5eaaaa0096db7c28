import { useEffect, useMemo, useState } from 'react';
import { countDefects, defaultPeriod, type DateRange } from '../../check_items';
import type { ListedCheckRecord } from '../../db';
import { exportPatientChecklists } from '../../export';
import { ask, errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { ChecklistDetail } from './ChecklistDetail';
import { DateRangeFields } from '../controls/DateRangeFields';
import { filterChecklists, recordsOfPatient } from './checklistFilter';

export function ChecklistHistory() {
  const { checklists, loadChecklists, deleteChecklist } = useAppStore();
  const [period, setPeriod] = useState<DateRange>(defaultPeriod);
  const [searchText, setSearchText] = useState('');
  const [selected, setSelected] = useState<ListedCheckRecord | null>(null);
  const [exportingName, setExportingName] = useState<string | null>(null);

  useEffect(() => {
    void loadChecklists();
  }, [loadChecklists]);

  const shown = useMemo(() => filterChecklists(checklists, period, searchText), [checklists, period, searchText]);

  const handleDelete = async (record: ListedCheckRecord) => {
    if (!(await ask('确定要删除该查检记录吗？'))) return;
    try {
      await deleteChecklist(record.check_id);
    } catch (error) {
      notify(`删除失败：${errorText(error)}`);
    }
  };

  const handleExport = async (record: ListedCheckRecord) => {
    const selection = recordsOfPatient(shown, record.patient_name);
    setExportingName(record.patient_name);
    try {
      if (await exportPatientChecklists(record.patient_name, record.patient_bed_no, selection)) notify('导出成功！');
    } catch (error) {
      notify(`导出失败：${errorText(error)}`);
    } finally {
      setExportingName(null);
    }
  };

  return (
    <div className="checklist-history">
      <h2>查检记录查看</h2>
      <div className="filter-bar">
        <DateRangeFields period={period} onChange={setPeriod} />
        <input
          type="text"
          placeholder="搜索患者姓名/住院号/查检人..."
          value={searchText}
          onChange={(event) => setSearchText(event.target.value)}
        />
      </div>
      <table className="data-table">
        <thead>
          <tr>
            <th>查检日期</th>
            <th>患者姓名</th>
            <th>床号</th>
            <th>住院号</th>
            <th>查检人</th>
            <th>缺陷数</th>
            <th>操作</th>
          </tr>
        </thead>
        <tbody>
          {shown.map((record) => {
            const defects = countDefects(record);
            return (
              <tr key={record.check_id}>
                <td>{record.check_date}</td>
                <td>{record.patient_name}</td>
                <td>{record.patient_bed_no}</td>
                <td>{record.admission_no}</td>
                <td>{record.examiner}</td>
                <td>
                  <span className={defects > 0 ? 'defect-count' : undefined}>{defects}</span>
                </td>
                <td>
                  <button type="button" className="btn-link" onClick={() => setSelected(record)}>
                    查看
                  </button>
                  <button type="button" className="btn-link" onClick={() => void handleDelete(record)}>
                    删除
                  </button>
                  <button
                    type="button"
                    className="btn-link"
                    title="导出该患者的所有查检记录"
                    disabled={exportingName !== null}
                    onClick={() => void handleExport(record)}
                  >
                    {exportingName === record.patient_name ? '导出中...' : '导出记录'}
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {selected ? <ChecklistDetail record={selected} onClose={() => setSelected(null)} /> : null}
    </div>
  );
}
