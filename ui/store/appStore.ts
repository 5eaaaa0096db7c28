import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import * as db from '../db';
import type { Examiner, ListedCheckRecord, NewCheckRecord, NewPatient, Patient, CheckRecord } from '../db';
import { tolerantStorage } from './storage';

export const STORAGE_KEY = 'quel-brin-store';

export interface AppState {
  patients: Patient[];
  activePatients: Patient[];
  checklists: ListedCheckRecord[];
  examiners: Examiner[];
  currentExaminer: string;
  currentView: string;

  loadPatients(): Promise<void>;
  loadActivePatients(): Promise<void>;
  loadChecklists(): Promise<void>;
  loadExaminers(): Promise<void>;

  addPatient(patient: NewPatient): Promise<number>;
  updatePatient(patient: Patient): Promise<void>;
  dischargePatient(patientId: number): Promise<void>;
  addChecklist(record: NewCheckRecord): Promise<number>;
  deleteChecklist(checkId: number): Promise<void>;
  addExaminer(name: string): Promise<number>;
  deleteExaminer(id: number): Promise<void>;
  toggleExaminerStatus(id: number, active: number | boolean): Promise<void>;

  searchPatients(text: string): Promise<Patient[]>;
  getLastChecklist(patientId: number): Promise<CheckRecord | null>;

  setCurrentView(view: string): void;
  setCurrentExaminer(name: string): void;
}

type ListMember = 'patients' | 'activePatients' | 'checklists' | 'examiners';

export const useAppStore = create<AppState>()(
  persist(
    (set, get) => {
      // A failed read keeps the list as it was and is not reported.
      async function load<K extends ListMember>(member: K, read: () => Promise<AppState[K]>): Promise<void> {
        let rows: AppState[K];
        try {
          rows = await read();
        } catch {
          return;
        }
        set({ [member]: rows } as Pick<AppState, K>);
      }

      const reloadPatients = async () => {
        await get().loadPatients();
        await get().loadActivePatients();
      };
      const reloadChecklists = () => get().loadChecklists();
      const reloadExaminers = () => get().loadExaminers();

      return {
        patients: [],
        activePatients: [],
        checklists: [],
        examiners: [],
        currentExaminer: '',
        currentView: 'home',

        loadPatients: () => load('patients', db.getAllPatients),
        loadActivePatients: () => load('activePatients', db.getActivePatients),
        loadChecklists: () => load('checklists', db.getAllChecklists),
        loadExaminers: () => load('examiners', db.getActiveExaminers),

        // A write fails with its statement's error and then touches no list.
        async addPatient(patient) {
          const id = await db.insertPatient(patient);
          await reloadPatients();
          return id;
        },
        async updatePatient(patient) {
          await db.updatePatientRow(patient);
          await reloadPatients();
        },
        async dischargePatient(patientId) {
          await db.dischargePatientRow(patientId);
          await reloadPatients();
        },
        async addChecklist(record) {
          const id = await db.insertChecklist(record);
          await reloadChecklists();
          return id;
        },
        async deleteChecklist(checkId) {
          await db.deleteChecklistRow(checkId);
          await reloadChecklists();
        },
        async addExaminer(name) {
          const id = await db.insertExaminer(name);
          await reloadExaminers();
          return id;
        },
        async deleteExaminer(id) {
          await db.deactivateExaminer(id);
          await reloadExaminers();
        },
        async toggleExaminerStatus(id, active) {
          await db.setExaminerActive(id, active);
          await reloadExaminers();
        },

        searchPatients: (text) => db.findPatients(text),
        getLastChecklist: (patientId) => db.findLastChecklist(patientId),

        setCurrentView: (view) => set({ currentView: view }),
        setCurrentExaminer: (name) => set({ currentExaminer: name }),
      };
    },
    {
      name: STORAGE_KEY,
      version: 0,
      storage: createJSONStorage(() => tolerantStorage(window.localStorage)),
      partialize: (state) => ({ currentExaminer: state.currentExaminer }),
    },
  ),
);
