#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>

#include "platform/prompts.h"

namespace numerel {

// Prompts for tests: answers what the test queued, records what was asked,
// and fails the test at once on a prompt it did not plan, answering it with
// No / Cancel so that nothing waits for a user.
class ScriptedPrompts : public Prompts {
public:
    enum class Kind {
        Information, Warning, Error, Question, OpenFile, SaveFile, Input, Folder, Font, Find, Replace, Modal
    };

    struct Asked {
        Kind kind;
        QString text;  // the message, the file filter, or the window title
        bool defaultNo = false;  // a question whose default button is No
    };

    void expectInformation(const QString& text);
    void expectWarning(const QString& text);
    void expectError(const QString& text);
    // For errors that carry the system's reason after the planned text.
    void expectErrorStartingWith(const QString& text);
    void expectQuestion(const QString& text, Answer answer);
    // chosen empty: the dialog is cancelled. filter, when given, must match.
    // A file the dialog refuses as read-only brings its warning (plan it
    // next) and then the dialog again (plan another open).
    void expectOpenFile(const QString& chosen, const QString& filter = {});
    void expectSaveFile(const QString& chosen, const QString& filter = {});
    // The input box with this title; chosen empty (nullopt): cancelled.
    void expectInput(const QString& title, std::optional<QString> typed);
    // The folder picker; chosen empty: cancelled.
    void expectFolder(const QString& chosen);
    void expectFont(std::optional<QFont> chosen);
    void expectFind();
    void expectReplace();
    // act runs while the dialog is up; if it leaves the dialog open, the
    // dialog is closed as by its title bar. Afterwards the window that was
    // active before is active again, so its shortcuts work.
    void expectModal(const QString& windowTitle, std::function<void(QDialog&)> act);

    // Presses Find Next in the find or replace dialog the window showed last.
    void findNext(const QString& text);
    // Presses Replace or Replace All in the replace dialog the window showed.
    void replace(const QString& find, const QString& replacement);
    void replaceAll(const QString& find, const QString& replacement);

    const std::vector<Asked>& asked() const { return asked_; }
    int beeps() const { return beeps_; }
    const FileDialogOptions& lastFileOptions() const { return lastFileOptions_; }
    const QFont& lastFontOffered() const { return lastFontOffered_; }
    // What the last input box offered and where the last folder picker started.
    const QString& lastInputPrompt() const { return lastInputPrompt_; }
    const QString& lastInputInitial() const { return lastInputInitial_; }
    const QString& lastFolderStart() const { return lastFolderStart_; }
    size_t pending() const { return expected_.size(); }
    // Fails the test for every planned prompt that never came.
    void expectAllAnswered();

    void information(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text) override;
    // Answered as question; the text is also kept, to tell that No was its default.
    Answer questionDefaultNo(QWidget* parent, const QString& text) override;
    const QStringList& questionsDefaultNo() const { return questionsDefaultNo_; }
    QString openFile(QWidget* parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& initial) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    void showFind(QWidget* parent, std::function<void(const QString&)> onFindNext) override;
    void showReplace(QWidget* parent, ReplaceHandlers handlers) override;
    int showModal(QDialog& dialog) override;
    void beep() override { ++beeps_; }

private:
    QStringList questionsDefaultNo_;
    struct Expected {
        Expected(Kind k, QString t) : kind(k), text(std::move(t)) {}
        Kind kind;
        QString text;
        bool prefix = false;
        Answer answer = Answer::No;
        QString chosen;
        std::optional<QFont> font;
        std::optional<QString> typed;
        std::function<void(QDialog&)> act;
    };

    // The planned prompt if it is the next one and matches; otherwise the
    // test fails and nothing is returned.
    std::optional<Expected> take(Kind kind, const QString& text);

    std::deque<Expected> expected_;
    std::vector<Asked> asked_;
    int beeps_ = 0;
    FileDialogOptions lastFileOptions_;
    QFont lastFontOffered_;
    QString lastInputPrompt_;
    QString lastInputInitial_;
    QString lastFolderStart_;
    std::function<void(const QString&)> onFindNext_;
    std::function<void(const QString&, const QString&, bool)> onReplace_;
};

std::string toString(ScriptedPrompts::Kind kind);

}  // namespace numerel
