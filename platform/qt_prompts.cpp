#include "platform/qt_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace numerel {

namespace {

QString title() { return QGuiApplication::applicationDisplayName(); }

QFileDialog* makeFileDialog(QWidget* parent, const FileDialogOptions& options) {
    auto* dialog = new QFileDialog(parent, options.title, options.startFolder, qtFileFilter(options.filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The programs' own files carry lower-case extensions, and on Linux the
    // case of a name matters.
    dialog->setDefaultSuffix(options.defaultExtension.toLower());
    dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

}  // namespace

void QtPrompts::information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, title(), text, QMessageBox::Ok);
}

void QtPrompts::warning(QWidget* parent, const QString& text) {
    beep();
    QMessageBox::warning(parent, title(), text, QMessageBox::Ok);
}

void QtPrompts::error(QWidget* parent, const QString& text) {
    beep();
    QMessageBox::critical(parent, title(), text, QMessageBox::Ok);
}

Answer QtPrompts::question(QWidget* parent, const QString& text) {
    const auto button = QMessageBox::question(parent, title(), text, QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::Yes);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtPrompts::openFile(QWidget* parent, const FileDialogOptions& options) {
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(parent, options));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    for (;;) {
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
        const QString path = dialog->selectedFiles().constFirst();
        const auto refused = readOnlyRefusal(options, path);
        if (!refused) return path;
        warning(parent, *refused);
    }
}

QString QtPrompts::saveFile(QWidget* parent, const FileDialogOptions& options) {
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(parent, options));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The window asks before replacing, in its own words.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::inputText(QWidget* parent, const QString& title, const QString& prompt,
                                            const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString QtPrompts::chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent, title, startFolder);
}

std::optional<QFont> QtPrompts::chooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return font;
}

void QtPrompts::showFind(QWidget* parent, std::function<void(const QString&)> onFindNext) {
    onFindNext_ = std::move(onFindNext);
    if (!findDialog_) {
        auto* dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("FindDialog1"));
        dialog->setWindowTitle(QStringLiteral("Find"));
        auto* row = new QHBoxLayout(dialog);
        auto* label = new QLabel(QStringLiteral("Fi&nd what:"), dialog);
        auto* text = new QLineEdit(dialog);
        text->setObjectName(QStringLiteral("FindText"));
        label->setBuddy(text);
        auto* next = new QPushButton(QStringLiteral("&Find Next"), dialog);
        next->setObjectName(QStringLiteral("FindNext"));
        next->setDefault(true);
        row->addWidget(label);
        row->addWidget(text, 1);
        row->addWidget(next);
        QObject::connect(next, &QPushButton::clicked, dialog, [this, text] {
            if (onFindNext_) onFindNext_(text->text());
        });
        findDialog_ = dialog;
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

int QtPrompts::showModal(QDialog& dialog) { return dialog.exec(); }

void QtPrompts::beep() { QApplication::beep(); }

}  // namespace numerel
