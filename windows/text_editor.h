#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "platform/text_encoding.h"
#include "windows/editor_search.h"

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;

namespace numerel {

class Prompts;

// What callers show when loadFile fails.
inline constexpr const char* kEditorCapacityMessage = "Capacity exceeded.  Use an external editor.";

// Larger files are refused whole rather than cut short.
constexpr size_t kEditorCapacityBytes = 32u << 20;

// The modal plain-text editor. Its callers fill it (loadFile or setLines),
// set its caption, show it through Prompts::showModal, and afterwards read
// modified() and lines() to decide what to write back; the window itself
// never writes a file.
class TextEditor : public QDialog {
    Q_OBJECT

public:
    explicit TextEditor(Prompts& prompts, QWidget* parent = nullptr);

    // Takes the whole file, or nothing: false for a file that is missing,
    // unreadable, larger than the capacity, or holds a NUL byte (which the
    // line reader would cut the text at). Clears the modified flag.
    bool loadFile(const std::string& path);
    // The caller's lines, shown as they would be read from a file. Clears
    // the modified flag.
    void setLines(const std::vector<std::string>& lines);
    // The text as lines of bytes, in the encoding it was shown with, so that
    // lines read from a file and written back unchanged are the same bytes;
    // all in UTF-8 when Latin-1 cannot hold the text.
    std::vector<std::string> lines() const;
    bool modified() const;
    // The caption from a path or name as bytes.
    void setCaption(std::string_view bytes);
    void setReadOnly(bool readOnly);

    // Commands, named as the controls and menu items that run them.
    void undoEdit();
    void cutSelection();
    void copySelection();
    void pasteText();
    void selectAllText();
    void printText();    // Print
    void findText();     // Find
    void findNext();     // Find Next: the text last searched for again
    void replaceText();  // Replace
    void closeWindow();
    void updateEditMenu();  // menu enabling, as the Edit menu or the context menu opens
    void FindDialog1Find(const QString& find);
    void ReplaceDialog1Replace(const QString& find, const QString& replacement, bool all);

    // Every way of closing comes here. Text typed into a Latin-1 file that
    // Latin-1 cannot hold: the user is asked whether the whole file becomes
    // UTF-8; No keeps the window open. A changed file of UTF-8 and Latin-1
    // lines: the user is asked whether its Latin-1 lines become UTF-8 too;
    // No keeps them as they were.
    void done(int result) override;

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolBar(QWidget* strip);
    void showText(const std::string& bytes);
    // The text without the marks that keep its fields in order, and positions in it.
    QString plainText() const;
    QString shownLines() const;  // the same with plain line ends
    TextSelection plainSelection() const;
    int shownAt(size_t plainPosition) const;

    // The bytes of one shown line as it is written back.
    std::string lineBytes(const QString& line, TextEncoding encoding) const;

    Prompts& prompts;
    // Utf8 when every line was UTF-8 (or was converted); Latin1 otherwise.
    TextEncoding encoding_ = TextEncoding::Utf8;
    // A file of UTF-8 lines beyond ASCII and lines that are not UTF-8: each
    // line is shown in its own encoding, and the lines that were not UTF-8
    // (their bytes) are written back as they were until converted.
    bool mixed_ = false;
    std::set<std::string> latin1Lines_;
    QString lastFind_;  // what Find Next searches for
    bool isolated_ = false;  // the fields of right-to-left lines are shown isolated

    QMenuBar* menuBar_ = nullptr;
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Cut2 = nullptr;
    QAction* Copy2 = nullptr;
    QAction* Paste2 = nullptr;
    QAction* Selectall1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* SelectAll2 = nullptr;
    QPlainTextEdit* memEdit = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

}  // namespace numerel
