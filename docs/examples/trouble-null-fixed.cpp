/*
 * Looks a student up by name and tests the returned pointer before reading the mark through it.
 */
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
    // By reference, so that the address returned is the vector's own element and not a copy that
    // ends with the loop.
    for (Student &student : students) {
        if (student.name == name) return &student;
    }
    return nullptr;
}

int Main() {
    std::vector<Student> students = {{"Ada", 90}, {"Alan", 85}};
    Student *grace = Find(students, "Grace");
    if (grace == nullptr) {
        std::cout << "There is no Grace." << std::endl;
    } else {
        std::cout << "Grace's mark: " << grace->mark << std::endl;
    }
    return 0;
}
