import { Bar, BarChart, CartesianGrid, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { DefectRow } from './defectFigures';

const TICK = { fontSize: 12 };

// What is not set here (margins 5, band gap 10 %, hover band, tooltip box, the 400 ms
// grow-in, skipped under reduced motion) is the chart library's default.
export function DefectBarChart({ rows }: { rows: DefectRow[] }) {
  return (
    <ResponsiveContainer width="100%" height={300}>
      <BarChart data={rows}>
        <CartesianGrid strokeDasharray="3 3" />
        <XAxis dataKey="name" tick={TICK} />
        <YAxis allowDecimals={false} tick={TICK} />
        <Tooltip />
        <Bar dataKey="value" fill="#0088FE" />
      </BarChart>
    </ResponsiveContainer>
  );
}
