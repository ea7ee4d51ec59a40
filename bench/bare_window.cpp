// SPDX-License-Identifier: Zlib
// The start-up floor: a bare Qt Widgets program that shows one window with a text view.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QPlainTextEdit view;
    view.setWindowTitle("Bare Window");
    view.appendPlainText("ready");
    view.show();
    return app.exec();
}
