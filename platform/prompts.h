#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QString>

class QDialog;
class QWidget;

namespace numerel {

class WordList;

enum class Answer { Yes, No };

struct FileDialogOptions {
    QString title;
    // Pairs of description and pattern joined by "|", as the programs write
    // them: "Gematria Table|*.tab". Empty: every file.
    QString filter;
    QString defaultExtension;  // without the dot; empty: none
    QString startFolder;
    bool refuseReadOnly = false;  // open: a file that cannot be written is refused
};

// Everything a window asks of the user goes through here, so that the
// program shows real dialogs and the tests answer from a script.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Message boxes with one OK button; warning and error beep first.
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Yes / No.
    virtual Answer question(QWidget* parent, const QString& text) = 0;
    // The same with No as the default button, for a Yes that loses data.
    virtual Answer questionDefaultNo(QWidget* parent, const QString& text) { return question(parent, text); }

    // The chosen path, or empty when cancelled.
    virtual QString openFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogOptions& options) = 0;

    // A one-line input box with a title, a prompt and the text it starts
    // with; nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& initial) = 0;

    // A folder picker starting in startFolder; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) = 0;

    // The chosen font, or nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;

    // A modeless find dialog offering a search text and Find Next; each
    // Find Next calls onFindNext with the text. Showing it again while it is
    // open brings it forward with the new callback.
    virtual void showFind(QWidget* parent, std::function<void(const QString&)> onFindNext) = 0;

    // A modeless replace dialog offering a search text, a replacement and
    // Find Next, Replace and Replace All. Find Next calls onFindNext with the
    // search text; Replace and Replace All call onReplace with both texts and
    // whether all are to be replaced. Showing it again brings it forward.
    struct ReplaceHandlers {
        std::function<void(const QString& find)> onFindNext;
        std::function<void(const QString& find, const QString& replacement, bool all)> onReplace;
    };
    virtual void showReplace(QWidget* parent, ReplaceHandlers handlers) = 0;

    // Shows the dialog modally and returns its result code when it closes.
    virtual int showModal(QDialog& dialog) = 0;

    virtual void beep() = 0;
};

// The open dialog's rule for an existing file that cannot be written: when
// the options refuse such a file, the warning shown before the dialog comes
// back; nothing when the file is taken.
std::optional<QString> readOnlyRefusal(const FileDialogOptions& options, const QString& path);

// Asked before a file the user named is replaced: "<path> already exists.
// Do you want to replace it?"; true for Yes.
bool confirmReplace(Prompts& prompts, QWidget* parent, const QString& path);

// Asked before a file that was read from UTF-16 text is written back, which
// makes it UTF-8: "<path> is UTF-16 text. Saving writes it as UTF-8. Save it
// as UTF-8?"; true for Yes.
bool confirmUtf8Rewrite(Prompts& prompts, QWidget* parent, const QString& path);

// Before a word list read from a UTF-16 file is saved: asks once whether it
// may be written back as UTF-8 and keeps the answer in the list. True when
// the save may go on; after No the file is left as it is.
bool mayRewriteAsUtf8(Prompts& prompts, QWidget* parent, WordList& words);

// The save dialog, then, when the chosen file exists, the question whether
// to replace it. The chosen path, or empty when cancelled or not confirmed.
QString saveFileConfirmed(Prompts& prompts, QWidget* parent, const FileDialogOptions& options);

// "Gematria Table|*.tab|Text File|*.txt" as Qt writes it:
// "Gematria Table (*.tab);;Text File (*.txt)".
QString qtFileFilter(const QString& pairs);

}  // namespace numerel
