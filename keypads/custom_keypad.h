#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

class QPushButton;
class QStatusBar;
class QToolButton;

namespace numerel {

class CustomKey;
class Prompts;

// The custom keypad: a sizeable tool window whose keys come from a keypad
// layout file, one key per line. Load, New, Change and SaveAs read, create,
// edit and save layouts; the key sizes and places come from the layout
// arithmetic. Like the fixed keypads it only reports what was pressed; the
// calculator appends the text and makes itself active again.
class CustomKeypad : public QWidget {
    Q_OBJECT
public:
    // workingFolder: where New creates its file, asked each time because the
    // calculator's working folder changes. parent: the calculator window,
    // which owns the keypad.
    CustomKeypad(Prompts& prompts, std::function<std::string()> workingFolder, QWidget* parent = nullptr);

    // Also the window's "helpTopic" property, which the calculator's help on
    // the active part reads.
    static constexpr int kHelpTopic = 6;
    int helpTopic() const { return kHelpTopic; }

    // Directly under the calculator window, as the fixed keypads go.
    void placeBelow(const QWidget& calculator);

    // The layout now shown, every line of its file (keys show the first 64),
    // and the file that Change writes to and SaveAs offers; empty before a
    // layout was loaded or created.
    const std::vector<std::string>& layoutLines() const { return Memo1; }
    const std::string& layoutFile() const { return LayoutFile; }

    // The buttons' commands, by their handlers' names.
    void loadLayout();
    void newLayout();
    void changeLayout();
    void saveLayoutAs();

signals:
    // The key's text followed by one space, for the end of the input.
    void keyPressed(const QString& insertion);
    // The keypad was closed by the user and is now hidden.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closing only hides the keypad, so its layout survives for the next show.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void FormResize();
    void keyClicked(const CustomKey& key);
    void procSetButtons();
    // After New or a changing Change: the edited lines become the layout and
    // are written to the layout file.
    void takeEditedLines(std::vector<std::string> lines);
    // The editor on the layout lines; true when the user changed them, with
    // the lines in edited.
    bool editLayout(std::vector<std::string>& edited);
    void setLayoutFile(const std::string& path);

    Prompts& prompts;
    std::function<std::string()> workingFolder;
    std::vector<std::string> Memo1;
    std::string LayoutFile;
    bool LayoutFromUtf16 = false;  // the file is UTF-16 text: Change asks before it becomes UTF-8

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnSaveAs = nullptr;
    std::array<CustomKey*, 64> keys_{};
};

}  // namespace numerel
