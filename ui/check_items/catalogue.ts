export type CheckItemKey =
  | 'water_intake'
  | 'bowel_status'
  | 'ankle_exercise'
  | 'stockings_wear'
  | 'pneumatic_therapy'
  | 'health_education'
  | 'anticoagulant'
  | 'knowledge_lack';

export interface CheckItem {
  key: CheckItemKey;
  label: string;
  type: 'two' | 'three';
  // The first option is the item's normal answer.
  options: string[];
}

export const CHECK_ITEMS: readonly CheckItem[] = [
  { key: 'water_intake', label: '每日喝水量', type: 'three', options: ['达标', '不足', '不适用'] },
  { key: 'bowel_status', label: '大便通畅', type: 'three', options: ['通畅', '不通畅', '不适用'] },
  { key: 'ankle_exercise', label: '踝泵运动执行', type: 'two', options: ['正确', '不到位'] },
  { key: 'stockings_wear', label: '弹力袜穿戴', type: 'three', options: ['正确', '穿戴不当', '未使用'] },
  { key: 'pneumatic_therapy', label: '气压治疗', type: 'three', options: ['及时', '不及时', '未开具医嘱'] },
  { key: 'health_education', label: '健康宣教形式', type: 'two', options: ['丰富', '单一'] },
  { key: 'anticoagulant', label: '抗凝药物使用', type: 'two', options: ['已开具', '未开具'] },
  { key: 'knowledge_lack', label: '患者/家属知识缺乏', type: 'two', options: ['掌握', '缺乏'] },
];

export const DEFECT_VALUES: readonly string[] = [
  '不足',
  '不通畅',
  '不到位',
  '穿戴不当',
  '未使用',
  '不及时',
  '未开具医嘱',
  '单一',
  '未开具',
  '缺乏',
];
