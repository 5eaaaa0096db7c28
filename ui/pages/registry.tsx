import type { ComponentType } from 'react';
import { Home } from './Home';
import { ChecklistEntry } from './ChecklistEntry';
import { PatientList } from './PatientList';
import { ChecklistHistory } from './ChecklistHistory';
import { Statistics } from './Statistics';
import { ExaminerManagement } from './ExaminerManagement';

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
