import { useEffect, useState } from 'react';
import { exportChecklists, exportPatients } from '../../export';
import { errorText, notify } from '../../host';
import { useAppStore } from '../../store';
import { pageFor } from './registry';

const NAVIGATION = [
  { view: 'home', text: '首页' },
  { view: 'checklist-entry', text: '查检录入' },
  { view: 'checklist-history', text: '查检记录' },
  { view: 'patients', text: '患者管理' },
  { view: 'statistics', text: '统计分析' },
];

const GEAR = '\u2699\uFE0F';

type ExportKind = 'patients' | 'checklists';

export function App() {
  const currentView = useAppStore((state) => state.currentView);
  const examiners = useAppStore((state) => state.examiners);
  const currentExaminer = useAppStore((state) => state.currentExaminer);
  const setCurrentView = useAppStore((state) => state.setCurrentView);
  const setCurrentExaminer = useAppStore((state) => state.setCurrentExaminer);
  const [runningExport, setRunningExport] = useState<ExportKind | null>(null);

  useEffect(() => {
    const { loadPatients, loadChecklists, loadExaminers } = useAppStore.getState();
    void loadPatients();
    void loadChecklists();
    void loadExaminers();
  }, []);

  // Each export works on the list of the moment of the click; a cancelled dialog is silent.
  async function runExport(kind: ExportKind) {
    setRunningExport(kind);
    try {
      const { patients, checklists } = useAppStore.getState();
      const written = kind === 'patients' ? await exportPatients(patients) : await exportChecklists(checklists);
      if (written) notify('导出成功！');
    } catch (error) {
      notify('导出失败：' + errorText(error));
    } finally {
      setRunningExport(null);
    }
  }

  // The key makes a newly chosen page start fresh; choosing the page on show keeps it as it is.
  const Page = pageFor(currentView);

  return (
    <div className="app">
      <header className="app-header">
        <h1>
          {'Zentrivo '}
          <span className="version">v0.1.0</span>
        </h1>
        <nav className="app-nav">
          {NAVIGATION.map((item) => (
            <button
              key={item.view}
              className={currentView === item.view ? 'active' : undefined}
              onClick={() => setCurrentView(item.view)}
            >
              {item.text}
            </button>
          ))}
        </nav>
        <div className="header-actions">
          <div className="examiner-selector">
            <label htmlFor="current-examiner">当前医护人员：</label>
            <select
              id="current-examiner"
              value={currentExaminer}
              onChange={(event) => setCurrentExaminer(event.target.value)}
            >
              <option value="">请选择...</option>
              {examiners.map((examiner) => (
                <option key={examiner.id} value={examiner.name}>
                  {examiner.name}
                </option>
              ))}
            </select>
          </div>
          <div className="export-actions">
            <button disabled={runningExport !== null} onClick={() => void runExport('patients')}>
              {runningExport === 'patients' ? '导出中...' : '导出患者'}
            </button>
            <button disabled={runningExport !== null} onClick={() => void runExport('checklists')}>
              {runningExport === 'checklists' ? '导出中...' : '导出记录'}
            </button>
          </div>
          <button
            className={currentView === 'examiners' ? 'icon-btn active' : 'icon-btn'}
            title="医护人员管理"
            onClick={() => setCurrentView('examiners')}
          >
            {GEAR}
          </button>
        </div>
      </header>
      <main className="app-main">
        <Page key={currentView} />
      </main>
    </div>
  );
}
