// SPDX-License-Identifier: Zlib
// The memory floor of console_vs_terminal.sh: a bare Qt window with a plain text editor, of the
// console's size and font, holding what the console keeps of the flood's text at its end: the
// last FLOOR_KEEP lines (100,000 unless set; 0 for an empty editor) of the numbers 1 to
// FLOOD_LINES (2,000,000 unless set). FLOOD_DONE=FILE is made once the text is in.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <fstream>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const char *keepSetting = std::getenv("FLOOR_KEEP");
    const char *linesSetting = std::getenv("FLOOD_LINES");
    const long lines = linesSetting ? std::atol(linesSetting) : 2000000;
    const long keep = std::min(lines, keepSetting ? std::atol(keepSetting) : 100000);

    QPlainTextEdit view;
    view.setWindowTitle("Text Floor");
    view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view.setUndoRedoEnabled(false);
    const QFontMetrics metrics(view.font());
    view.resize(80 * metrics.horizontalAdvance(QLatin1Char('M')) + 30, 20 * metrics.height() + 10);
    view.show();
    QTimer::singleShot(0, [&] {
        QString text;
        for (long i = lines - keep + 1; i <= lines; i++) text += QString::number(i) + u'\n';
        view.setPlainText(text);
        text = QString();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        if (const char *done = std::getenv("FLOOD_DONE")) std::ofstream(done) << "0\n";
    });
    return app.exec();
}
