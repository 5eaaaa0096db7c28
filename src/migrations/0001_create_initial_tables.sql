
                CREATE TABLE IF NOT EXISTS patients (
                    patient_id INTEGER PRIMARY KEY AUTOINCREMENT,
                    bed_no TEXT NOT NULL,
                    name TEXT NOT NULL,
                    age INTEGER NOT NULL,
                    admission_no TEXT NOT NULL UNIQUE,
                    diagnosis TEXT NOT NULL,
                    vte_risk TEXT NOT NULL,
                    admission_date TEXT NOT NULL,
                    is_active INTEGER NOT NULL DEFAULT 1
                );

                CREATE TABLE IF NOT EXISTS checklists (
                    check_id INTEGER PRIMARY KEY AUTOINCREMENT,
                    patient_id INTEGER NOT NULL,
                    check_date TEXT NOT NULL,
                    examiner TEXT NOT NULL,
                    water_intake TEXT NOT NULL DEFAULT '达标',
                    bowel_status TEXT NOT NULL DEFAULT '通畅',
                    ankle_exercise TEXT NOT NULL DEFAULT '正确',
                    stockings_wear TEXT NOT NULL DEFAULT '正确',
                    pneumatic_therapy TEXT NOT NULL DEFAULT '及时',
                    health_education TEXT NOT NULL DEFAULT '丰富',
                    anticoagulant TEXT NOT NULL DEFAULT '已开具',
                    knowledge_lack TEXT NOT NULL DEFAULT '掌握',
                    other_reason TEXT DEFAULT '',
                    remark TEXT DEFAULT '',
                    created_at TEXT NOT NULL,
                    updated_at TEXT NOT NULL,
                    FOREIGN KEY (patient_id) REFERENCES patients(patient_id)
                );

                CREATE INDEX IF NOT EXISTS idx_checklists_patient_id ON checklists(patient_id);
                CREATE INDEX IF NOT EXISTS idx_checklists_check_date ON checklists(check_date);

                CREATE TABLE IF NOT EXISTS examiners (
                    id INTEGER PRIMARY KEY AUTOINCREMENT,
                    name TEXT NOT NULL UNIQUE,
                    is_active INTEGER NOT NULL DEFAULT 1
                );

                INSERT OR IGNORE INTO examiners (name, is_active) VALUES
                    ('林越', 1),
                    ('周晓禾', 1),
                    ('陈墨', 1),
                    ('赵青', 1),
                    ('孙蕾', 1);
            