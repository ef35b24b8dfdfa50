#include "app/dialogs.hpp"

#include <QApplication>
#include <QMessageBox>

#include "core/progress.hpp"

namespace varnelle {

namespace {

QMessageBox::StandardButton show_box(QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, APP_NAME, text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

bool MessageBoxDialogs::ask_yes_no(const QString& text) {
    return show_box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxDialogs::info(const QString& text) { show_box(QMessageBox::Information, text, QMessageBox::Ok); }

void MessageBoxDialogs::error(const QString& text) { show_box(QMessageBox::Critical, text, QMessageBox::Ok); }

}  // namespace varnelle
