import { useEffect, useMemo } from 'react';
import { countDefects, todayDate } from '../../check_items';
import type { CheckRecord } from '../../db';
import { useAppStore } from '../../store';

const QUICK_ACTIONS = [
  { text: '新增查检', view: 'checklist-entry', className: 'action-btn primary' },
  { text: '患者管理', view: 'patients', className: 'action-btn' },
  { text: '历史记录', view: 'checklist-history', className: 'action-btn' },
  { text: '统计分析', view: 'statistics', className: 'action-btn' },
];

const HELP = [
  ['查检录入', '：选择患者后，填写当日查检结果'],
  ['全部正常', '：一键将所有项目设为正常状态'],
  ['复制上次', '：自动填充上次查检结果，方便快速录入'],
  ['患者管理', '：新增、编辑患者档案，办理出院'],
  ['数据导出', '：支持导出患者档案和查检记录为Excel'],
];

interface TodayFigures {
  checks: number;
  defects: number;
}

// Today's date is read each time the list is replaced, not while the page merely stays shown.
function todayFigures(checklists: CheckRecord[]): TodayFigures {
  const today = todayDate();
  const todays = checklists.filter((record) => record.check_date === today);
  return { checks: todays.length, defects: todays.reduce((sum, record) => sum + countDefects(record), 0) };
}

function Stat({ value, label }: { value: number; label: string }) {
  return (
    <div className="stat">
      <div className="stat-number">{value}</div>
      <div className="stat-label">{label}</div>
    </div>
  );
}

export function Home() {
  const activePatients = useAppStore((state) => state.activePatients);
  const checklists = useAppStore((state) => state.checklists);
  const figures = useMemo(() => todayFigures(checklists), [checklists]);

  useEffect(() => {
    const { loadActivePatients, loadChecklists } = useAppStore.getState();
    void loadActivePatients();
    void loadChecklists();
  }, []);

  return (
    <div className="home">
      <h1>Halvorn</h1>
      <div className="quick-actions">
        {QUICK_ACTIONS.map((action) => (
          <button
            key={action.view}
            className={action.className}
            onClick={() => useAppStore.getState().setCurrentView(action.view)}
          >
            {action.text}
          </button>
        ))}
      </div>
      <div className="dashboard">
        <div className="dashboard-card">
          <h3>今日概况</h3>
          <div className="dashboard-stats">
            <Stat value={figures.checks} label="今日查检人次" />
            <Stat value={figures.defects} label="今日发现缺陷" />
          </div>
        </div>
        <div className="dashboard-card">
          <h3>在院患者</h3>
          <div className="dashboard-stats">
            <Stat value={activePatients.length} label="当前在院人数" />
          </div>
        </div>
      </div>
      <div className="info-section">
        <h3>使用说明</h3>
        <ul>
          {HELP.map(([term, text]) => (
            <li key={term}>
              <strong>{term}</strong>
              {text}
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
