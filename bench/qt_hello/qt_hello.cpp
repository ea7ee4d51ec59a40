// SPDX-License-Identifier: Zlib
// One label in a window: the smallest Qt Widgets program.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel label("Hello from Qt");
    label.show();
    return app.exec();
}
