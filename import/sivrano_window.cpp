#include "import/sivrano_window.h"

#include "platform/readable_colour.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "import/about_box.h"
#include "import/import_evaluator.h"
#include "import/parse_dialog.h"
#include "import/results.h"
#include "import/results_area.h"
#include "import/sivrano_flow.h"
#include "import/sivrano_steps.h"
#include "platform/cursor_override.h"
#include "platform/fonts.h"
#include "platform/kept_copies_offer.h"
#include "platform/prompts.h"

namespace numerel {

namespace {

// Paragraph, sentence or word mode can leave millions of entries; the
// window lets its messages run this often while the evaluator works.
constexpr qint64 kPumpIntervalMs = 50;

// Both open dialogs: the file and its folder must exist, and they start in
// the folder of the file in use, or with none in the user's tables. Only
// the table dialog refuses a file that cannot be written: word files are
// only read.
FileDialogOptions openOptions(const QString& title, const QString& filter, const QString& extension,
                              const std::string& fileInUse, const std::string& noFileFolder, bool refuseReadOnly) {
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.defaultExtension = extension;
    const QFileInfo inUse(shownText(fileInUse));
    // No file, or one not found (the "no.tab" of a first start): the user's tables.
    const bool found = !fileInUse.empty() && inUse.isAbsolute() && inUse.absoluteDir().exists();
    options.startFolder = found || noFileFolder.empty() ? inUse.absolutePath() : shownText(noFileFolder);
    options.refuseReadOnly = refuseReadOnly;
    return options;
}

// A word list that does not exist yet is a new table's normal state: it
// counts as an empty one. One that exists but cannot be read does not.
bool isMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The value label's face, at the size given.
QFont valueFont(int pixels) { return fontNamed(QStringLiteral("Courier New"), QFont::TypeWriter, pixels, true); }
constexpr int kValuePixels = 19;

}  // namespace

// Clears the status text when it goes, also when an error ends the work;
// a finished import's summary is kept.
class SivranoWindow::StatusCleaner {
public:
    explicit StatusCleaner(SivranoWindow& window) : window_(window) {}
    ~StatusCleaner() {
        if (!keep_) window_.setStatus(QString());
    }
    StatusCleaner(const StatusCleaner&) = delete;
    StatusCleaner& operator=(const StatusCleaner&) = delete;
    void keep() { keep_ = true; }

private:
    SivranoWindow& window_;
    bool keep_ = false;
};

SivranoWindow::SivranoWindow(ImportEvaluator& zel, Prompts& prompts, const std::string& settingsPath,
                     std::optional<std::string> tableArgument, QWidget* parent)
    : QMainWindow(parent), Zel(zel), prompts(prompts), Settings(settingsPath) {
    setObjectName(QStringLiteral("TfSivrano"));
    setWindowTitle(QStringLiteral("Sivrano"));
    setFont(fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 13));
    FontDialog1Font = fontNamed(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 11);
    createControls();
    createActions();
    setMinimumSize(155, 78);
    resize(349, 336);
    Zel.progress = [this](size_t done, size_t total) { procProgress(done, total); };
    tableArgument_ = std::move(tableArgument);
    About = new SivranoAboutBox(this);
    fParse = new ParseDialog(Zel, this);
}

void SivranoWindow::start() {
    // A large word list takes a while: the window is there first, and the
    // load shows its progress in it.
    show();
    QCoreApplication::processEvents();
    FormCreate(tableArgument_);
    AlphaSource->setFocus();
}

SivranoWindow::~SivranoWindow() { Zel.progress = nullptr; }

void SivranoWindow::createControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RichEdit1 = new ResultsArea(central);
    layout->addWidget(RichEdit1, 1);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(32);
    NumberSource = new QLabel(QStringLiteral("0"), Panel1);
    NumberSource->setObjectName(QStringLiteral("NumberSource"));
    NumberSource->setFont(valueFont(kValuePixels));
    NumberSource->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberSource->setGeometry(0, 4, 77, 24);
    AlphaSource = new QComboBox(Panel1);
    AlphaSource->setObjectName(QStringLiteral("AlphaSource"));
    AlphaSource->setEditable(true);
    AlphaSource->setInsertPolicy(QComboBox::NoInsert);  // Calc lists every text itself
    AlphaSource->setGeometry(81, 4, width() - 93, 24);
    // Names for screen readers: none of these has a label.
    AlphaSource->setAccessibleName(QStringLiteral("Word or phrase"));
    NumberSource->setAccessibleName(QStringLiteral("Word total 0"));
    layout->addWidget(Panel1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumWidth(160);
    ProgressBar1->hide();
    StatusBar1->addPermanentWidget(ProgressBar1);
    setStatusBar(StatusBar1);

    // Cut, Copy and Paste act on the controls the menu names, also when the
    // focus is in an edit that would handle these keys itself.
    AlphaSource->installEventFilter(this);
    AlphaSource->lineEdit()->installEventFilter(this);
    RichEdit1->installEventFilter(this);
}

QAction* SivranoWindow::addItem(QMenu* menu, const char* name, const QString& caption, void (SivranoWindow::*handler)(),
                            const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    // Nothing starts while the evaluator works.
    connect(action, &QAction::triggered, this, [this, handler] {
        if (!Busy) (this->*handler)();
    });
    if (menu) {
        menu->addAction(action);
    } else {
        addAction(action);  // not in the menu bar, but its shortcut works
    }
    return action;
}

void SivranoWindow::createActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    OpenTable1 = addItem(file, "OpenTable1", QStringLiteral("&Open table"), &SivranoWindow::openTable);
    SaveResults1 = addItem(file, "SaveResults1", QStringLiteral("&Save Results"), &SivranoWindow::saveResultsAs);
    Loadwords1 = addItem(file, "Loadwords1", QStringLiteral("&Load Words .."), &SivranoWindow::loadWords);
    Exit1 = addItem(file, "Exit1", QStringLiteral("E&xit"), &SivranoWindow::closeWindow);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    Cut1 = addItem(edit, "Cut1", QStringLiteral("Cu&t"), &SivranoWindow::cutSelection, QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = addItem(edit, "Copy1", QStringLiteral("&Copy"), &SivranoWindow::copySelection, QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = addItem(edit, "Paste1", QStringLiteral("&Paste"), &SivranoWindow::pasteText, QKeySequence(Qt::CTRL | Qt::Key_V));
    SelectAll1 = addItem(edit, "SelectAll1", QStringLiteral("Se&lect All"), &SivranoWindow::selectAllText);
    Font1 = addItem(edit, "Font1", QStringLiteral("Change &Font ..."), &SivranoWindow::changeFont);

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    Find1 = addItem(search, "Find1", QStringLiteral("&Find"), &SivranoWindow::openFind, QKeySequence(Qt::Key_F3));

    Calc1 = addItem(nullptr, "Calc1", QStringLiteral("&Calc"), &SivranoWindow::calculateInput);
    Calc1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    About1 = addItem(help, "About1", QStringLiteral("&About"), &SivranoWindow::showAbout, QKeySequence(Qt::Key_F1));
}

bool SivranoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : {Cut1, Copy1, Paste1}) {
            if (pressed == action->shortcut()) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Start-up: the table from the command line or the one used last, and its
// word list as it is, without recalculation.
void SivranoWindow::FormCreate(const std::optional<std::string>& tableArgument) {
    offerKeptCopies(prompts, this);
    const std::string table = tableArgument ? *tableArgument : Settings.read("Tables", "Last Table", "no.tab");
    if (funcOpenTable(table)) {
        Loadwords1->setEnabled(true);
        bool loaded;
        ReadResult read;
        {
            BusyState busy(*this, false);
            read = readTextFile(Zel.WordFile, kMaxWordFileBytes);
            loaded = Zel.funcLoadWords(Zel.WordFile, read, ImportEvaluator::TextBytes::AsRead);
        }
        if (loaded || read.status == ReadStatus::Missing) {
            // What is shown is what the exit's merge starts from: one read.
            rememberTableWords(Zel.WordFile, std::move(read));
            if (loaded) {
                procShowResults();
                setStatus(QString());  // the table's own list, not an import
            } else {
                procShowEmptyWordList();
            }
        } else {
            prompts.error(this, QStringLiteral("Words too big or not found"));
        }
    } else {
        Loadwords1->setEnabled(false);
    }
}

bool SivranoWindow::funcOpenTable(const std::string& path) {
    bool loaded;
    {
        BusyState busy(*this, false);
        setStatus(QStringLiteral("Loading table..."));
        loaded = Zel.funcLoadTable(path);
    }
    setStatus(QString());
    if (!loaded) {
        prompts.error(this, QStringLiteral("Table too big or not found"));
        return false;
    }
    if (const std::string problems = keyProblemsMessage(Zel.DroppedKeys, Zel.ShadowedKeys, Zel.LostLines, Zel.OptionWarnings); !problems.empty())
        prompts.warning(this, shownText(problems));
    Loadwords1->setEnabled(true);
    setWindowTitle(shownText(Zel.TableName));
    QPalette palette = AlphaSource->palette();
    // Red says that case counts, readable on light and dark themes alike.
    palette.setColor(QPalette::Text, Zel.MatchCase ? readableOn(QColor(Qt::red), palette.color(QPalette::Base))
                                                   : QApplication::palette().color(QPalette::Text));
    AlphaSource->setPalette(palette);
    AlphaSource->lineEdit()->setPalette(palette);
    return true;
}

bool SivranoWindow::funcImportWords(const std::string& path) {
    // No progress of this import stays on an idle window, whatever ends it:
    // only the summary of what it made.
    StatusCleaner cleaner(*this);
    Steps steps(*this);
    // The table's own list keeps the bytes shown as the base of the exit's merge.
    const bool tablesList = path == replaceExtension(Zel.TablePath, ".gdb");
    const bool imported = numerel::funcImportWords(Zel, path, ShownLines, steps, tablesList ? &TableWords : nullptr);
    if (imported) cleaner.keep();
    return imported;
}

// New results replace the shown list, or are merged into it when the user wants.
void SivranoWindow::procShowResults() {
    Steps steps(*this);
    numerel::procShowResults(Zel, ShownLines, steps);
}

// What a word list read empty gives: nothing to recalculate, and the lines
// shown so far stay only if the user wants.
void SivranoWindow::procShowEmptyWordList() {
    Zel.Entries.clear();
    Zel.Made = {};
    procShowResults();
}

void SivranoWindow::procSetShown(std::vector<std::string> lines) {
    ShownLines = std::move(lines);
    // A long list is shown with its progress, the window taking no input meanwhile.
    std::optional<BusyState> busy;
    if (!Busy && ShownLines.size() > ResultsArea::kSliceLines) busy.emplace(*this, false);
    RichEdit1->setLines(ShownLines, [this](size_t done, size_t total) { procProgress(done, total); });
}

void SivranoWindow::openTable() {
    const QString chosen = prompts.openFile(
        this, openOptions(QStringLiteral("Open table"), QStringLiteral("Gematria Table|*.tab"), QStringLiteral("TAB"),
                          Zel.TablePath, StartFolder, true));
    if (!chosen.isEmpty() && !funcOpenTable(pathToBytes(chosen))) {
        prompts.information(this, QStringLiteral("Table Not Found"));
        return;
    }
    // The table's own word list, not there yet: another table's lines must
    // not stay unasked, to be saved later under this table.
    if (Zel.WordFile == replaceExtension(Zel.TablePath, ".gdb") && isMissing(Zel.WordFile)) {
        ReadResult missing;
        missing.status = ReadStatus::Missing;
        rememberTableWords(Zel.WordFile, std::move(missing));
        procShowEmptyWordList();
        return;
    }
    funcImportWords(Zel.WordFile);
}

// The table's word list as Sivrano read it: the replace at the exit keeps
// what other programs write to it meanwhile.
void SivranoWindow::rememberTableWords(const std::string& file, ReadResult read) {
    if (file != replaceExtension(Zel.TablePath, ".gdb")) return;
    TableWords.load(file, std::move(read));
}

void SivranoWindow::loadWords() {
    const QString chosen = prompts.openFile(
        this, openOptions(QStringLiteral("Load Words"),
                          QStringLiteral("Gematria DataBase|*.gdb|Text File|*.txt|Anyfile|*"), QStringLiteral("GDB"),
                          Zel.WordFile.empty() ? Zel.TablePath : Zel.WordFile, StartFolder, false));
    if (!chosen.isEmpty() && !funcImportWords(pathToBytes(chosen)))
        prompts.information(this, QStringLiteral("Words Not Found"));
}

void SivranoWindow::saveResultsAs() { funcSaveResults(); }

// True when the shown list was written to the file the user chose.
bool SivranoWindow::funcSaveResults() {
    FileDialogOptions options;
    options.title = QStringLiteral("Save Results");
    options.startFolder = shownText(Zel.TablePath.empty() ? StartFolder : folderOf(Zel.TablePath));
    const QString chosen = saveFileConfirmed(prompts, this, options);
    if (chosen.isEmpty()) return false;
    return writeShownList(pathToBytes(chosen));
}

bool SivranoWindow::writeShownList(const std::string& path) {
    try {
        if (path == replaceExtension(Zel.TablePath, ".gdb")) {
            writeShownWordList(path, ShownLines, TableWords);
        } else if (replaceExtension(path, ".gdb") == path) {
            // Another table's word list, replaced whole under its lock.
            replaceWordListFile(path, ShownLines);
        } else {
            writeLinesAtomic(path, ShownLines);
        }
        return true;
    } catch (const FileError& e) {
        prompts.error(this, shownText(e.what()));
        return false;
    }
}

void SivranoWindow::closeWindow() { close(); }

void SivranoWindow::cutSelection() {
    if (AlphaSource->lineEdit()->hasSelectedText()) AlphaSource->lineEdit()->cut();
}

void SivranoWindow::copySelection() {
    if (AlphaSource->lineEdit()->hasSelectedText()) {
        AlphaSource->lineEdit()->copy();
    } else if (RichEdit1->textCursor().hasSelection()) {
        RichEdit1->copy();
    }
}

void SivranoWindow::pasteText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasText()) AlphaSource->lineEdit()->insert(data->text());
}

void SivranoWindow::selectAllText() { RichEdit1->selectAll(); }

void SivranoWindow::changeFont() {
    if (const auto font = prompts.chooseFont(this, FontDialog1Font)) {
        FontDialog1Font = *font;
        RichEdit1->setFont(*font);
    }
}

void SivranoWindow::openFind() {
    RichEdit1->restartSearch();
    prompts.showFind(this, [this](const QString& text) { FindDialog1Find(text); });
}

void SivranoWindow::FindDialog1Find(const QString& text) {
    if (Busy) return;
    if (RichEdit1->findNext(text)) RichEdit1->setFocus();
}

void SivranoWindow::calculateInput() {
    const QString text = AlphaSource->currentText();
    const int32_t value = Zel.funcValueOf(typedToBytes(text), ":");
    procShowValue(value);
    AlphaSource->addItem(text);
    AlphaSource->setEditText(text);

    if (RichEdit1->selectFirst(QString::fromLatin1(funcValuePrefix(value)))) RichEdit1->setFocus();
    // Selected after the focus moved, which clears an edit's selection, so
    // the next typing there replaces the text.
    AlphaSource->lineEdit()->selectAll();
}

void SivranoWindow::showAbout() { prompts.showModal(*About); }

void SivranoWindow::closeEvent(QCloseEvent* event) {
    if (Busy || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Returns false when the word list could not be written and the shown list
// was not saved elsewhere either: the window stays.
bool SivranoWindow::FormClose() {
    try {
        Settings.write("Tables", "Last Table", Zel.TablePath);
    } catch (const FileError& e) {
        prompts.error(this, shownText(e.what()));
    }
    Steps steps(*this);
    return funcMayExit(Zel.TablePath, steps);
}

void SivranoWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void SivranoWindow::FormResize() {
    if (width() < 155 || height() < 78) {
        resize(qMax(width(), 155), qMax(height(), 78));
        return;
    }
    AlphaSource->setGeometry(81, 4, width() - 93, 24);
}

void SivranoWindow::procProgress(size_t done, size_t total) {
    if (!Busy) return;
    if (done != 0 && PumpClock.elapsed() < kPumpIntervalMs) return;
    PumpClock.restart();
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(total ? static_cast<int>(static_cast<double>(done) * 1000 / static_cast<double>(total)) : 0);
    ProgressBar1->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
    QCoreApplication::processEvents();
}

// The widest total, "-2147483648", fits too: a value wider than the label
// is shown in a smaller size of the same face rather than cut.
void SivranoWindow::procShowValue(int32_t value) {
    const QString text = QString::number(value);
    const int room = NumberSource->contentsRect().width();
    int pixels = kValuePixels;
    QFont font = valueFont(pixels);
    while (pixels > 1 && QFontMetrics(font).horizontalAdvance(text) > room) font = valueFont(--pixels);
    NumberSource->setFont(font);
    NumberSource->setText(text);
    // Read out with its number: a label's name would otherwise hide its text.
    NumberSource->setAccessibleName(QStringLiteral("Word total %1").arg(text));
}

void SivranoWindow::setStatus(const QString& text) {
    if (text.isEmpty()) {
        StatusBar1->clearMessage();
    } else {
        StatusBar1->showMessage(text);
    }
    // A summary longer than the narrow window can be read whole in the tip.
    StatusBar1->setToolTip(text);
    StatusBar1->repaint();
}

}  // namespace numerel
