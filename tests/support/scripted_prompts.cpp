#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace numerel {

std::string toString(ScriptedPrompts::Kind kind) {
    using K = ScriptedPrompts::Kind;
    switch (kind) {
        case K::Information: return "information";
        case K::Warning: return "warning";
        case K::Error: return "error";
        case K::Question: return "question";
        case K::OpenFile: return "open file dialog";
        case K::SaveFile: return "save file dialog";
        case K::Input: return "input box";
        case K::Folder: return "folder picker";
        case K::Font: return "font dialog";
        case K::Find: return "find dialog";
        case K::Replace: return "replace dialog";
        case K::Modal: return "modal window";
    }
    return "?";
}

void ScriptedPrompts::expectInformation(const QString& text) { expected_.push_back({Kind::Information, text}); }
void ScriptedPrompts::expectWarning(const QString& text) { expected_.push_back({Kind::Warning, text}); }
void ScriptedPrompts::expectError(const QString& text) { expected_.push_back({Kind::Error, text}); }

void ScriptedPrompts::expectErrorStartingWith(const QString& text) {
    Expected e{Kind::Error, text};
    e.prefix = true;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectQuestion(const QString& text, Answer answer) {
    Expected e{Kind::Question, text};
    e.answer = answer;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectOpenFile(const QString& chosen, const QString& filter) {
    Expected e{Kind::OpenFile, filter};
    e.prefix = filter.isEmpty();  // an empty prefix matches any filter
    e.chosen = chosen;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectSaveFile(const QString& chosen, const QString& filter) {
    Expected e{Kind::SaveFile, filter};
    e.prefix = filter.isEmpty();
    e.chosen = chosen;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectInput(const QString& title, std::optional<QString> typed) {
    Expected e{Kind::Input, title};
    e.typed = std::move(typed);
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectFolder(const QString& chosen) {
    Expected e{Kind::Folder, {}};
    e.prefix = true;
    e.chosen = chosen;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectFont(std::optional<QFont> chosen) {
    Expected e{Kind::Font, {}};
    e.prefix = true;
    e.font = std::move(chosen);
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectFind() {
    Expected e{Kind::Find, {}};
    e.prefix = true;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectReplace() {
    Expected e{Kind::Replace, {}};
    e.prefix = true;
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::expectModal(const QString& windowTitle, std::function<void(QDialog&)> act) {
    Expected e{Kind::Modal, windowTitle};
    e.act = std::move(act);
    expected_.push_back(std::move(e));
}

void ScriptedPrompts::findNext(const QString& text) {
    if (!onFindNext_) {
        ADD_FAILURE() << "Find Next pressed, but no find dialog was shown";
        return;
    }
    onFindNext_(text);
}

void ScriptedPrompts::replace(const QString& find, const QString& replacement) {
    if (!onReplace_) {
        ADD_FAILURE() << "Replace pressed, but no replace dialog was shown";
        return;
    }
    onReplace_(find, replacement, false);
}

void ScriptedPrompts::replaceAll(const QString& find, const QString& replacement) {
    if (!onReplace_) {
        ADD_FAILURE() << "Replace All pressed, but no replace dialog was shown";
        return;
    }
    onReplace_(find, replacement, true);
}

void ScriptedPrompts::expectAllAnswered() {
    for (const Expected& e : expected_)
        ADD_FAILURE() << "planned " << toString(e.kind) << " \"" << e.text.toStdString() << "\" never came";
    expected_.clear();
}

std::optional<ScriptedPrompts::Expected> ScriptedPrompts::take(Kind kind, const QString& text) {
    asked_.push_back({kind, text});
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected " << toString(kind) << ": \"" << text.toStdString() << "\"";
        return std::nullopt;
    }
    const Expected& next = expected_.front();
    const bool matches = next.kind == kind && (next.prefix ? text.startsWith(next.text) : text == next.text);
    if (!matches) {
        ADD_FAILURE() << "unexpected " << toString(kind) << ": \"" << text.toStdString() << "\"; planned was "
                      << toString(next.kind) << ": \"" << next.text.toStdString() << "\"";
        return std::nullopt;
    }
    Expected taken = next;
    expected_.pop_front();
    return taken;
}

void ScriptedPrompts::information(QWidget*, const QString& text) { take(Kind::Information, text); }

void ScriptedPrompts::warning(QWidget*, const QString& text) {
    beep();
    take(Kind::Warning, text);
}

void ScriptedPrompts::error(QWidget*, const QString& text) {
    beep();
    take(Kind::Error, text);
}

Answer ScriptedPrompts::question(QWidget*, const QString& text) {
    const auto e = take(Kind::Question, text);
    return e ? e->answer : Answer::No;
}

Answer ScriptedPrompts::questionDefaultNo(QWidget* parent, const QString& text) {
    questionsDefaultNo_.push_back(text);
    const Answer answer = question(parent, text);
    if (!asked_.empty()) asked_.back().defaultNo = true;
    return answer;
}

QString ScriptedPrompts::openFile(QWidget* parent, const FileDialogOptions& options) {
    lastFileOptions_ = options;
    // As the real dialog: a file it refuses brings a warning, then the
    // dialog again.
    for (;;) {
        const auto e = take(Kind::OpenFile, options.filter);
        if (!e) return {};
        if (e->chosen.isEmpty()) return e->chosen;
        const auto refused = readOnlyRefusal(options, e->chosen);
        if (!refused) return e->chosen;
        warning(parent, *refused);
    }
}

QString ScriptedPrompts::saveFile(QWidget*, const FileDialogOptions& options) {
    lastFileOptions_ = options;
    const auto e = take(Kind::SaveFile, options.filter);
    return e ? e->chosen : QString();
}

std::optional<QString> ScriptedPrompts::inputText(QWidget*, const QString& title, const QString& prompt,
                                                  const QString& initial) {
    lastInputPrompt_ = prompt;
    lastInputInitial_ = initial;
    const auto e = take(Kind::Input, title);
    return e ? e->typed : std::nullopt;
}

QString ScriptedPrompts::chooseFolder(QWidget*, const QString&, const QString& startFolder) {
    lastFolderStart_ = startFolder;
    const auto e = take(Kind::Folder, {});
    return e ? e->chosen : QString();
}

std::optional<QFont> ScriptedPrompts::chooseFont(QWidget*, const QFont& initial) {
    lastFontOffered_ = initial;
    const auto e = take(Kind::Font, {});
    return e ? e->font : std::nullopt;
}

void ScriptedPrompts::showFind(QWidget*, std::function<void(const QString&)> onFindNext) {
    if (take(Kind::Find, {})) onFindNext_ = std::move(onFindNext);
}

void ScriptedPrompts::showReplace(QWidget*, ReplaceHandlers handlers) {
    if (!take(Kind::Replace, {})) return;
    onFindNext_ = std::move(handlers.onFindNext);
    onReplace_ = std::move(handlers.onReplace);
}

int ScriptedPrompts::showModal(QDialog& dialog) {
    const auto e = take(Kind::Modal, dialog.windowTitle());
    if (!e) return QDialog::Rejected;
    // While a real modal window is up, events run, and it takes the
    // activation; when it closes, the window that opened it is active again.
    QPointer<QWidget> opener = QApplication::activeWindow();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (e->act) e->act(dialog);
    if (dialog.isVisible()) dialog.close();
    if (opener) QApplication::setActiveWindow(opener);
    return dialog.result();
}

}  // namespace numerel
