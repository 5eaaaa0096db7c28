
                UPDATE checklists SET examiner = '张三' WHERE examiner = '林越';
                UPDATE examiners SET name = '张三' WHERE name = '林越';
            