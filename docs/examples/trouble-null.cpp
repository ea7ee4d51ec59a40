#include <iostream>
#include <string>
#include <vector>
#include <vantry.h>

struct Student {
    std::string name;
    int mark;
};

// The student with that name, or nullptr when there is none.
Student *Find(std::vector<Student> &students, std::string name) {
    for (Student &student : students) {
        if (student.name == name) return &student;
    }
    return nullptr;
}

int Main() {
    std::vector<Student> students = {{"Ada", 90}, {"Alan", 85}};
    Student *grace = Find(students, "Grace");
    std::cout << "Grace's mark: " << std::endl;
    std::cout << grace->mark << std::endl;
    return 0;
}
