import type { ComponentType } from 'react';
import { Home } from '../home/Home';
import { ChecklistEntry } from '../entry/ChecklistEntry';
import { PatientList } from '../patients/PatientList';
import { ChecklistHistory } from '../history/ChecklistHistory';
import { Statistics } from '../statistics/Statistics';
import { ExaminerManagement } from '../examiners/ExaminerManagement';

const PAGES: Record<string, ComponentType> = {
  home: Home,
  'checklist-entry': ChecklistEntry,
  'checklist-history': ChecklistHistory,
  patients: PatientList,
  statistics: Statistics,
  examiners: ExaminerManagement,
};

// Any identifier without a page shows the home dashboard.
export function pageFor(view: string): ComponentType {
  return Object.hasOwn(PAGES, view) ? PAGES[view] : Home;
}
