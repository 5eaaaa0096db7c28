
                UPDATE checklists SET examiner = '林越' WHERE examiner = '张三';
                UPDATE examiners SET name = '林越' WHERE name = '张三';
            