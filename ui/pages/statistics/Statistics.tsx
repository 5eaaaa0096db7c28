import { useState } from 'react';
import { CHECK_ITEMS, defaultPeriod, type DateRange } from '../../check_items';
import { DateRangeFields } from '../controls/DateRangeFields';
import { DefectBarChart } from './DefectBarChart';
import { DefectPieChart } from './DefectPieChart';
import { defectRate, defectRows, shareOf, totalDefects } from './defectFigures';
import { useDefectStatistics } from './useDefectStatistics';

const ITEM_KEYS = CHECK_ITEMS.map((item) => item.key);

export function Statistics() {
  const [period, setPeriod] = useState<DateRange>(defaultPeriod);
  const { figures, loading } = useDefectStatistics(period);

  const rows = defectRows(ITEM_KEYS, figures.defectCounts);
  const defects = totalDefects(figures.defectCounts);

  return (
    <div className="statistics">
      <h2>态势分析</h2>
      <div className="filter-bar">
        <DateRangeFields period={period} onChange={setPeriod} />
      </div>
      <div className="stats-summary">
        <div className="stat-card">
          <div className="stat-value">{figures.totalChecks}</div>
          <div className="stat-label">查检总次数</div>
        </div>
        <div className="stat-card">
          <div className="stat-value">{defects}</div>
          <div className="stat-label">缺陷总次数</div>
        </div>
        <div className="stat-card">
          <div className="stat-value">{defectRate(defects, figures.totalChecks)}%</div>
          <div className="stat-label">缺陷率</div>
        </div>
      </div>
      {loading ? (
        <div className="loading">加载中...</div>
      ) : (
        <div className="charts-container">
          {rows.length > 0 ? (
            <>
              <div className="chart-section">
                <h3>各项目缺陷分布</h3>
                <DefectBarChart rows={rows} />
              </div>
              <div className="chart-section">
                <h3>缺陷占比</h3>
                <DefectPieChart rows={rows} total={defects} />
              </div>
            </>
          ) : (
            <div className="no-data">当前时间范围内无查检数据</div>
          )}
        </div>
      )}
      <div className="defect-table">
        <h3>缺陷频次明细</h3>
        <table className="data-table">
          <thead>
            <tr>
              <th>查检项目</th>
              <th>缺陷次数</th>
              <th>占比</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.name}>
                <td>{row.name}</td>
                <td>{row.value}</td>
                <td>{shareOf(row.value, defects)}%</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
