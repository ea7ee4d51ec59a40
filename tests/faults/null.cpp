// SPDX-License-Identifier: Zlib
// A search that finds nothing, used as if it had.
#include <iostream>
#include <vantry.h>

struct Student {
    int id;
    int mark;
};

Student *Find(Student *students, int count, int id) {
    for (int i = 0; i < count; ++i) {
        if (students[i].id == id) return &students[i];
    }
    return nullptr;
}

int Main() {
    Student students[] = {{1, 60}, {2, 75}};
    std::cout << "Looking for 3" << std::endl;
    Student *found = Find(students, 2, 3);
    std::cout << "mark " << found->mark << std::endl;
    return 0;
}
