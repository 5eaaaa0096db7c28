import type { ListedCheckRecord } from '../../db';
import { CHECK_ITEMS, isDefect } from '../../check_items';

interface ChecklistDetailProps {
  record: ListedCheckRecord;
  onClose: () => void;
}

function DetailItem({ label, value }: { label: string; value: string }) {
  return (
    <div className="detail-item">
      <label>{label}</label>
      <span>{value}</span>
    </div>
  );
}

function ResultItem({ modifier, label, value }: { modifier?: string; label: string; value: string }) {
  return (
    <div className={modifier ? `result-item ${modifier}` : 'result-item'}>
      <span className="result-label">{label}</span>
      <span className="result-value">{value}</span>
    </div>
  );
}

// Shows the record handed over at the click; a later reload of the list does not reach it.
export function ChecklistDetail({ record, onClose }: ChecklistDetailProps) {
  return (
    <div className="modal-overlay" onClick={onClose}>
      <div className="modal-content" onClick={(event) => event.stopPropagation()}>
        <h3>查检详情</h3>
        <div className="detail-grid">
          <DetailItem label="患者姓名" value={record.patient_name} />
          <DetailItem label="床号" value={record.patient_bed_no} />
          <DetailItem label="住院号" value={record.admission_no} />
          <DetailItem label="查检日期" value={record.check_date} />
          <DetailItem label="查检人" value={record.examiner} />
        </div>
        <h4>查检项目结果</h4>
        <div className="check-results">
          {CHECK_ITEMS.map((item) => (
            <ResultItem
              key={item.key}
              modifier={isDefect(record, item.key) ? 'defect' : 'normal'}
              label={item.label}
              value={record[item.key]}
            />
          ))}
          {/* Shown even when it holds only blanks, although such a text counts as no defect. */}
          {record.other_reason ? <ResultItem modifier="defect" label="其他原因" value={record.other_reason} /> : null}
          {record.remark ? <ResultItem label="备注" value={record.remark} /> : null}
        </div>
        <button type="button" className="btn-secondary" onClick={onClose}>
          关闭
        </button>
      </div>
    </div>
  );
}
