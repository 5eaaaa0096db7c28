// The page's database URL and its check-record list statement, exactly as
// ui/db sends them.
#pragma once

inline constexpr const char* kUrl = "sqlite:quel_brin.db";
inline constexpr const char* kListQuery =
    "SELECT c.*, p.name as patient_name, p.bed_no as patient_bed_no, p.admission_no\n"
    "     FROM checklists c\n"
    "     JOIN patients p ON c.patient_id = p.patient_id\n"
    "     ORDER BY c.check_date DESC, c.check_id DESC";
