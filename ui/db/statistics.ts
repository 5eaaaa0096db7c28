import type { CheckItemKey } from '../check_items';
import { getDatabase } from './connection';
import { statement } from './statement';
import type { DefectStatistics } from './types';

const TOTAL_QUERY = 'SELECT COUNT(*) as total FROM checklists WHERE check_date >= ? AND check_date <= ?';

const PERIOD = 'FROM checklists WHERE check_date >= ? AND check_date <= ?';

// One count per check item; the parts carry the column names of the first (item, count).
const DEFECT_PARTS = [
  `SELECT 'water_intake' as item, COUNT(*) as count ${PERIOD} AND water_intake = '不足'`,
  `SELECT 'bowel_status', COUNT(*) ${PERIOD} AND bowel_status = '不通畅'`,
  `SELECT 'ankle_exercise', COUNT(*) ${PERIOD} AND ankle_exercise = '不到位'`,
  `SELECT 'stockings_wear', COUNT(*) ${PERIOD} AND stockings_wear IN ('穿戴不当', '未使用')`,
  `SELECT 'pneumatic_therapy', COUNT(*) ${PERIOD} AND pneumatic_therapy IN ('不及时', '未开具医嘱')`,
  `SELECT 'health_education', COUNT(*) ${PERIOD} AND health_education = '单一'`,
  `SELECT 'anticoagulant', COUNT(*) ${PERIOD} AND anticoagulant = '未开具'`,
  `SELECT 'knowledge_lack', COUNT(*) ${PERIOD} AND knowledge_lack = '缺乏'`,
];

const DEFECT_QUERY = statement(...DEFECT_PARTS.flatMap((part, i) => (i === 0 ? [part] : ['UNION ALL', part])));

interface TotalRow {
  total: number | null;
}

interface DefectRow {
  item: CheckItemKey;
  count: number;
}

export async function getDefectStatistics(start: string, end: string): Promise<DefectStatistics> {
  const db = await getDatabase();
  const totals = await db.select<TotalRow>(TOTAL_QUERY, [start, end]);
  const rows = await db.select<DefectRow>(
    DEFECT_QUERY,
    DEFECT_PARTS.flatMap(() => [start, end]),
  );
  const defectCounts = {} as Record<CheckItemKey, number>;
  for (const row of rows) defectCounts[row.item] = row.count;
  return { totalChecks: totals[0]?.total ?? 0, defectCounts };
}
