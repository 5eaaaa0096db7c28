export const DEFECT_LABELS: Readonly<Record<string, string>> = {
  water_intake: '喝水量不足',
  bowel_status: '大便不通畅',
  ankle_exercise: '踝泵不到位',
  stockings_wear: '弹力袜问题',
  pneumatic_therapy: '气压治疗问题',
  health_education: '宣教单一',
  anticoagulant: '抗凝药未开具',
  knowledge_lack: '知识缺乏',
};

export const CHART_COLORS: readonly string[] = [
  '#0088FE',
  '#00C49F',
  '#FFBB28',
  '#FF8042',
  '#8884d8',
  '#82ca9d',
  '#ffc658',
  '#8dd1e1',
];

export interface DefectRow {
  name: string;
  value: number;
}

export interface ColouredRow extends DefectRow {
  color: string;
}

// Rows follow the catalogue order; items without a defect are left out.
export function defectRows(itemKeys: readonly string[], defectCounts: Readonly<Record<string, number>>): DefectRow[] {
  return itemKeys
    .map((key) => ({ name: DEFECT_LABELS[key] ?? key, value: defectCounts[key] ?? 0 }))
    .filter((row) => row.value !== 0);
}

// The colour goes with the row's position, so the first shown item is always blue.
export function colouredRows(rows: readonly DefectRow[]): ColouredRow[] {
  return rows.map((row, index) => ({ ...row, color: CHART_COLORS[index % CHART_COLORS.length] }));
}

export function totalDefects(defectCounts: Readonly<Record<string, number>>): number {
  return Object.values(defectCounts).reduce((sum, count) => sum + count, 0);
}

// Defects per check, so three checks with four defects give 133.3.
export function defectRate(defects: number, totalChecks: number): string {
  return totalChecks > 0 ? ((defects / totalChecks) * 100).toFixed(1) : '0';
}

export function shareOf(value: number, total: number): string {
  return ((value / total) * 100).toFixed(1);
}
