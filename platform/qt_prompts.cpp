#include "platform/qt_prompts.h"

#include <QPointer>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>

#include "platform/window_frames.h"

namespace numerel {

namespace {

QString title() { return QGuiApplication::applicationDisplayName(); }

// Room a title bar takes beside its text: the icon and the window buttons.
constexpr int kTitleBarDecoration = 120;

QFileDialog* makeFileDialog(QWidget* parent, const FileDialogOptions& options) {
    auto* dialog = new QFileDialog(parent, options.title, options.startFolder, qtFileFilter(options.filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The programs' own files carry lower-case extensions, and on Linux the
    // case of a name matters.
    dialog->setDefaultSuffix(options.defaultExtension.toLower());
    dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

// A dialog goes beside the window that asked, so that it covers neither
// that window nor the program's others where the screen has room.
// The window the user was in gets the keyboard back when a dialog closes,
// with its focus where it was (a dialog may belong to another window: the
// calculator's messages asked from the utilities window).
int execAndGiveBackKeyboard(QDialog& dialog) {
    const QPointer<QWidget> before = QApplication::activeWindow();
    const QPointer<QWidget> focus = before ? before->focusWidget() : nullptr;
    const int result = dialog.exec();
    if (before && before->isVisible() && QApplication::activeModalWidget() == nullptr) {
        before->activateWindow();
        if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

int execBeside(QDialog& dialog, QWidget* parent) {
    if (parent) keepBeside(dialog, *parent);
    return execAndGiveBackKeyboard(dialog);
}

int showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton initial) {
    QMessageBox box(icon, title(), text, buttons, parent);
    box.setDefaultButton(initial);
    execBeside(box, parent);
    return box.standardButton(box.clickedButton());
}

}  // namespace

void QtPrompts::information(QWidget* parent, const QString& text) {
    showMessage(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::warning(QWidget* parent, const QString& text) {
    beep();
    showMessage(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::error(QWidget* parent, const QString& text) {
    beep();
    showMessage(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

Answer QtPrompts::question(QWidget* parent, const QString& text) {
    const int button =
        showMessage(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer QtPrompts::questionDefaultNo(QWidget* parent, const QString& text) {
    const int button =
        showMessage(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtPrompts::openFile(QWidget* parent, const FileDialogOptions& options) {
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(parent, options));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    for (;;) {
        if (execBeside(*dialog, parent) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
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
    if (execBeside(*dialog, parent) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::inputText(QWidget* parent, const QString& title, const QString& prompt,
                                            const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    // The title is the instruction ("Enter Value or Value Range as X-Y");
    // a title bar may cut it, so without a prompt of its own the dialog
    // shows it as the prompt too, and is wide enough for it.
    dialog.setLabelText(prompt.isEmpty() ? title : prompt);
    dialog.setTextValue(initial);
    const int titleWidth = QFontMetrics(dialog.font()).horizontalAdvance(title) + kTitleBarDecoration;
    dialog.resize(std::max(dialog.sizeHint().width(), titleWidth), dialog.sizeHint().height());
    if (execBeside(dialog, parent) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtPrompts::chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (execBeside(dialog, parent) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QFont> QtPrompts::chooseFont(QWidget* parent, const QFont& initial) {
    QFontDialog dialog(initial, parent);
    if (execBeside(dialog, parent) != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFont();
}

// A dialog kept for another window would be blocked while a modal one is
// up, so each window gets its own.
static void dropIfOtherParent(QPointer<QDialog>& dialog, QWidget* parent) {
    if (dialog && dialog->parentWidget() != parent) {
        delete dialog.data();
        dialog = nullptr;
    }
}

static void present(QDialog* dialog) {
    if (!dialog->isVisible() && dialog->parentWidget()) keepBeside(*dialog, *dialog->parentWidget());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

namespace {

// The first row that the find and replace dialogs share: the search text
// and Find Next.
struct SearchDialog {
    QDialog* dialog;
    QGridLayout* grid;
    QLineEdit* findText;
    QPushButton* next;
};

SearchDialog makeSearchDialog(QWidget* parent, const QString& name, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    auto* grid = new QGridLayout(dialog);
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), dialog);
    auto* findText = new QLineEdit(dialog);
    findText->setObjectName(QStringLiteral("FindText"));
    label->setBuddy(findText);
    auto* next = new QPushButton(QStringLiteral("&Find Next"), dialog);
    next->setObjectName(QStringLiteral("FindNext"));
    next->setDefault(true);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findText, 0, 1);
    grid->addWidget(next, 0, 2);
    return {dialog, grid, findText, next};
}

}  // namespace

void QtPrompts::showFind(QWidget* parent, std::function<void(const QString&)> onFindNext) {
    onFindNext_ = std::move(onFindNext);
    dropIfOtherParent(findDialog_, parent);
    if (!findDialog_) {
        const SearchDialog find = makeSearchDialog(parent, QStringLiteral("FindDialog1"), QStringLiteral("Find"));
        find.grid->setColumnStretch(1, 1);
        QObject::connect(find.next, &QPushButton::clicked, find.dialog, [this, text = find.findText] {
            if (onFindNext_) onFindNext_(text->text());
        });
        findDialog_ = find.dialog;
    }
    present(findDialog_);
}

void QtPrompts::showReplace(QWidget* parent, ReplaceHandlers handlers) {
    replaceHandlers_ = std::move(handlers);
    dropIfOtherParent(replaceDialog_, parent);
    if (!replaceDialog_) {
        const SearchDialog replace =
            makeSearchDialog(parent, QStringLiteral("ReplaceDialog1"), QStringLiteral("Replace"));
        QDialog* dialog = replace.dialog;
        QLineEdit* findText = replace.findText;
        QPushButton* next = replace.next;
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), dialog);
        auto* replaceText = new QLineEdit(dialog);
        replaceText->setObjectName(QStringLiteral("ReplaceText"));
        replaceLabel->setBuddy(replaceText);
        auto* once = new QPushButton(QStringLiteral("&Replace"), dialog);
        once->setObjectName(QStringLiteral("Replace"));
        auto* all = new QPushButton(QStringLiteral("Replace &All"), dialog);
        all->setObjectName(QStringLiteral("ReplaceAll"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
        cancel->setObjectName(QStringLiteral("Cancel"));
        replace.grid->addWidget(replaceLabel, 1, 0);
        replace.grid->addWidget(replaceText, 1, 1);
        replace.grid->addWidget(once, 1, 2);
        replace.grid->addWidget(all, 2, 2);
        replace.grid->addWidget(cancel, 3, 2);
        // Tab goes through the two fields first, then the buttons; the
        // order the widgets were made in would put Find Next between them.
        QWidget::setTabOrder(findText, replaceText);
        QWidget::setTabOrder(replaceText, next);
        QWidget::setTabOrder(next, once);
        QWidget::setTabOrder(once, all);
        QWidget::setTabOrder(all, cancel);
        // As the system's dialog: nothing to search for, nothing to press.
        auto enable = [=] {
            const bool any = !findText->text().isEmpty();
            next->setEnabled(any);
            once->setEnabled(any);
            all->setEnabled(any);
        };
        enable();
        QObject::connect(findText, &QLineEdit::textChanged, dialog, enable);
        QObject::connect(next, &QPushButton::clicked, dialog, [this, findText] {
            if (replaceHandlers_.onFindNext) replaceHandlers_.onFindNext(findText->text());
        });
        QObject::connect(once, &QPushButton::clicked, dialog, [this, findText, replaceText] {
            if (replaceHandlers_.onReplace) replaceHandlers_.onReplace(findText->text(), replaceText->text(), false);
        });
        QObject::connect(all, &QPushButton::clicked, dialog, [this, findText, replaceText] {
            if (replaceHandlers_.onReplace) replaceHandlers_.onReplace(findText->text(), replaceText->text(), true);
        });
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
        replaceDialog_ = dialog;
    }
    present(replaceDialog_);
}

int QtPrompts::showModal(QDialog& dialog) {
    // A borderless box (the about box) places itself in the middle of the screen.
    if (dialog.windowFlags() & Qt::FramelessWindowHint) return execAndGiveBackKeyboard(dialog);
    return execBeside(dialog, dialog.parentWidget());
}

void QtPrompts::beep() { QApplication::beep(); }

}  // namespace numerel
