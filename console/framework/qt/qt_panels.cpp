// SPDX-License-Identifier: Zlib
// The dialogs over a window: the save dialog and the warning box, both Qt's own widgets (no
// desktop portal or platform dialog needed), attached to the window and never a nested event
// loop, so the console goes on showing output while they are open.
// May use: Qt Widgets, common/ and the framework interfaces beside it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include "console/framework/qt/qt_text_view.h"

namespace vantry::fw {
namespace {

QPointer<QFileDialog> savePanel;  // The one open, if any.

}  // namespace

void RunSavePanel(Window &window, const std::string &title, const std::string &name,
                  std::function<void(const std::string &path)> chosen) {
    if (savePanel) {
        savePanel->raise();
        savePanel->activateWindow();
        return;
    }
    auto *dialog = new QFileDialog(window.native(), QString::fromStdString(title), QDir::currentPath());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(QString::fromStdString(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog asks before it replaces a file, and only then says which one was chosen; the
    // choice is acted on once the dialog has gone, so that an alert it leads to stands alone.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString &path) {
        QMetaObject::invokeMethod(
            qApp, [chosen, file = QFile::encodeName(path).toStdString()] { chosen(file); }, Qt::QueuedConnection);
    });
    savePanel = dialog;
    dialog->open();
}

void ShowAlert(Window &window, const std::string &message, const std::string &detail) {
    auto *box = new QMessageBox(QMessageBox::Warning, QApplication::applicationName(), QString::fromStdString(message),
                                QMessageBox::Ok, window.native());
    box->setInformativeText(QString::fromStdString(detail));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace vantry::fw
