import { Cell, Pie, PieChart, ResponsiveContainer, Tooltip } from 'recharts';
import { colouredRows, shareOf, type DefectRow } from './defectFigures';

// Start angle, direction, white borders, label offset and colour, and the delayed sweep
// are the chart library's defaults; the radius is set in pixels (its default is 80 %).
export function DefectPieChart({ rows, total }: { rows: DefectRow[]; total: number }) {
  const sectors = colouredRows(rows);
  return (
    <ResponsiveContainer width="100%" height={300}>
      <PieChart>
        <Pie
          data={sectors}
          dataKey="value"
          nameKey="name"
          cx="50%"
          cy="50%"
          outerRadius={80}
          labelLine={false}
          label={({ name, value }: { name?: string; value?: number }) => `${name}: ${shareOf(value ?? 0, total)}%`}
        >
          {sectors.map((row) => (
            <Cell key={row.name} fill={row.color} />
          ))}
        </Pie>
        <Tooltip />
      </PieChart>
    </ResponsiveContainer>
  );
}
