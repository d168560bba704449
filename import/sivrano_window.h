#pragma once

#include "core/wordlist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>

#include "platform/settings_file.h"
#include "platform/text_encoding.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QStatusBar;

namespace numerel {

class Prompts;
class ResultsArea;
class SivranoAboutBox;
class ParseDialog;
class ImportEvaluator;

// Sivrano's main window: imports word files through the evaluator, shows
// and merges the results, evaluates the calculator line, finds text, and at
// the end may write the shown list over the table's word list.
class SivranoWindow : public QMainWindow {
    Q_OBJECT
public:
    // tableArgument: the table named on the command line, if any.
    SivranoWindow(ImportEvaluator& zel, Prompts& prompts, const std::string& settingsPath,
              std::optional<std::string> tableArgument, QWidget* parent = nullptr);
    ~SivranoWindow() override;
    // Where the file dialogs start while no table is open: the user's tables.
    void setStartFolder(std::string folder) { StartFolder = std::move(folder); }

    // Shows the window at once, then opens the table and loads its word
    // list with progress (the start-up loading); call once, after creation.
    void start();

    // The shown list, as the bytes that Save Results and the exit write.
    const std::vector<std::string>& shownLines() const { return ShownLines; }

    bool funcOpenTable(const std::string& path);
    bool funcImportWords(const std::string& path);
    void procShowResults();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string StartFolder;
    class BusyState;
    class StatusCleaner;
    class Steps;

    void createControls();
    void createActions();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (SivranoWindow::*handler)(),
                     const QKeySequence& shortcut = {});

    void FormCreate(const std::optional<std::string>& tableArgument);
    bool FormClose();
    void FormResize();
    void openTable();
    void saveResultsAs();
    void loadWords();
    void closeWindow();
    void cutSelection();
    void copySelection();
    void pasteText();
    void selectAllText();
    void changeFont();
    void openFind();
    void FindDialog1Find(const QString& text);
    void calculateInput();
    void showAbout();

    bool funcSaveResults();
    void procShowEmptyWordList();
    void rememberTableWords(const std::string& file, ReadResult read);
    void procShowValue(int32_t value);
    void procProgress(size_t done, size_t total);
    void procSetShown(std::vector<std::string> lines);
    void setStatus(const QString& text);
    bool writeShownList(const std::string& path);

    ImportEvaluator& Zel;
    Prompts& prompts;
    SettingsFile Settings;
    SivranoAboutBox* About = nullptr;
    ParseDialog* fParse = nullptr;

    ResultsArea* RichEdit1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* NumberSource = nullptr;
    QComboBox* AlphaSource = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QAction* OpenTable1 = nullptr;
    QAction* SaveResults1 = nullptr;
    QAction* Loadwords1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* Font1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* Calc1 = nullptr;
    QAction* About1 = nullptr;

    // The shown list as bytes; the results area shows it decoded once.
    std::vector<std::string> ShownLines;
    WordList TableWords;  // the table's word list as last read, for the exit's merge
    QFont FontDialog1Font;

    bool Busy = false;  // the window is disabled while the evaluator works
    QElapsedTimer PumpClock;
    std::optional<std::string> tableArgument_;
};

}  // namespace numerel
