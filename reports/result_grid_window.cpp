#include "reports/result_grid_window.h"

#include <QShortcut>
#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLocale>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <malloc.h>

#include "core/errors.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/work_progress.h"
#include "reports/font_map.h"
#include "reports/report_file.h"
#include "reports/report_generator.h"

namespace numerel {

namespace {

// Returns the font by value, so fill can enlarge one column's copy or change its family without
// touching the others.
QFont arial(int points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}


}  // namespace

// All members change between the begin and end calls of a model reset, because the row count may
// differ: the view drops its old indexes and asks for everything again.
void ReportGridModel::setContent(GridContent content, std::array<QFont, 4> cellFonts,
                                 std::array<Qt::Alignment, 4> cellAlignment, QFont headerFont) {
    beginResetModel();
    content_ = std::move(content);
    cellFonts_ = std::move(cellFonts);
    cellAlignment_ = cellAlignment;
    headerFont_ = std::move(headerFont);
    endResetModel();
}

void ReportGridModel::release() {
    beginResetModel();
    GridContent().rows.swap(content_.rows);
    content_ = GridContent{};
    endResetModel();
}

// Cells have no children, so a valid parent has 0 rows; only the root, an invalid index, has the
// report's rows.
int ReportGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(content_.rows.size());
}

int ReportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 4) return {};
    const auto column = static_cast<size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shownText(content_.rows[static_cast<size_t>(index.row())][column]);
    case Qt::AccessibleTextRole:
        // Values are read as numbers, not digit by digit with their zeros.
        if (content_.headers[column] == "Value") return spokenValue(content_.rows[static_cast<size_t>(index.row())][column]);
        return {};
    case Qt::FontRole:
        return cellFonts_[column];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment_[column] | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= 4) return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(content_.headers[static_cast<size_t>(section)]);
    case Qt::FontRole:
        return headerFont_;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

ResultGridWindow::ResultGridWindow(Prompts& prompts, std::function<bool()> sortGridsByWord, std::string workingFolder,
                   QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      sortGridsByWord_(std::move(sortGridsByWord)),
      workingFolder_(std::move(workingFolder)) {
    setObjectName(QStringLiteral("frmGrid"));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ResultGridWindow::closeWindow);
    setWindowTitle(QStringLiteral("Results"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    createControls();
    createMenus();
    // The client area (status bar included) is 591 x 219 under the menu bar.
    resize(591, 219 + menuBar()->sizeHint().height());
}

void ResultGridWindow::createControls() {
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(3, 3, 3, 3);

    model_ = new ReportGridModel(this);
    StringGrid1 = new QTableView(Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Report results"));
    // Setting the model also gives the view its selection model, which fill and copySelection use.
    StringGrid1->setModel(model_);
    StringGrid1->setShowGrid(false);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setWordWrap(false);
    StringGrid1->setFont(arial(10));
    StringGrid1->verticalHeader()->hide();
    // One height for every row lets the view skip measuring them.
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A column without descriptions is 0 pixels wide.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With this policy the view only emits customContextMenuRequested, which createMenus answers
    // with PopupMenu1.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's key presses before the view acts on them.
    StringGrid1->installEventFilter(this);
    layout->addWidget(StringGrid1);
    setCentralWidget(Panel1);

    // Never shown: it only holds the text of the widest word, while the width used for the columns
    // is largestWordWidth_.
    LargestWord = new QLabel(this);
    LargestWord->setObjectName(QStringLiteral("LargestWord"));
    LargestWord->hide();

    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);
}

void ResultGridWindow::createMenus() {
    auto* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The handlers take no argument, so connect drops the checked flag that triggered carries. The
    // object name is separate from the caption, so two items such as Copy1 and Copy2 can share one
    // handler.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, void (ResultGridWindow::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    addItem(File1, "Save2", QStringLiteral("&Export"), &ResultGridWindow::saveGrid);
    addItem(File1, "Exit1", QStringLiteral("E&xit"), &ResultGridWindow::closeWindow);
    QMenu* Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Copy1 = addItem(Edit1, "Copy1", QStringLiteral("&Copy to clipboard"), &ResultGridWindow::copySelection);
    // Ctrl+C in the grid copies the selected rows as this item does, rather
    // than the view's own copy of the current cell.
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Copy1->setShortcutContext(Qt::WindowShortcut);

    // Carries "at least one record had a description part" for the resize.
    HadDescription1 = new QAction(QStringLiteral("HadDescription"), this);
    HadDescription1->setObjectName(QStringLiteral("HadDescription1"));
    HadDescription1->setCheckable(true);
    HadDescription1->setVisible(false);
    MainMenu1->addAction(HadDescription1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    addItem(PopupMenu1, "Copy2", QStringLiteral("Copy"), &ResultGridWindow::copySelection);
    // A scroll area reports this position in its viewport's coordinates, so the viewport does the
    // mapping; mapping through the view itself would be off by the header's height.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
}

bool ResultGridWindow::fill(const std::vector<std::string>& records, const GridOptions& options, const FontMap& map,
                    const std::string& title) {
    std::array<QFont, 4> cellFonts = {arial(10), arial(10), arial(10), arial(10)};
    std::array<Qt::Alignment, 4> alignment = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
    if (options.fontMapping) {
        const auto word = static_cast<size_t>(gridWordColumn(options.layout));
        cellFonts[word].setPointSize(12);
        if (!map.MapFontName().empty()) cellFonts[word].setFamily(shownText(map.MapFontName()));
        if (map.MapRightToLeft()) alignment[word] = Qt::AlignRight;
    }
    setWindowTitle(shownText(title));
    // Until it shows, the progress window stands over the window that asked.
    QWidget* asker = parentWidget() ? parentWidget() : this;
    GridContent content;
    try {
        const bool finished = runWithProgress(asker, QStringLiteral("Loading grid..."), progressDelayMs,
                                              [&](const std::atomic<bool>& cancel, const WorkStatus&) {
                                                  content = fillGrid(records, options, map, &cancel);
                                              });
        if (!finished) return false;
    } catch (const ReportCancelled&) {
        return false;
    }
    HadDescription1->setChecked(content.hadDescription);
    // The word column is as wide as its widest word drawn in that column's
    // font: a count of characters misjudges wide letters, combining marks
    // and a mapped font.
    const auto wordColumn = static_cast<size_t>(gridWordColumn(options.layout));
    const QFontMetrics wordMetrics(cellFonts[wordColumn]);
    QString widest;
    largestWordWidth_ = 0;
    WorkProgress measuring(asker, QStringLiteral("Loading grid..."), static_cast<long long>(content.rows.size()),
                           progressDelayMs);
    for (size_t r = 0; r < content.rows.size(); ++r) {
        if ((r & 1023) == 0 && !measuring.step(static_cast<long long>(r))) return false;
        const ReportRow& row = content.rows[r];
        const QString word = shownText(row[wordColumn]);
        const int drawn = wordMetrics.horizontalAdvance(word);
        if (drawn > largestWordWidth_) {
            largestWordWidth_ = drawn;
            widest = word;
        }
    }
    LargestWord->setText(widest);
    model_->setContent(std::move(content), cellFonts, alignment, arial(10, true, true));
    // The grid opens with no row selected and none current.
    StringGrid1->selectionModel()->clear();
    StringGrid1->setCurrentIndex(QModelIndex());
    show();
    FormResize();
    return true;
}

void ResultGridWindow::FormResize() {
    // A resize or show event needs the grid to be there before its widths can be set.
    if (!StringGrid1) return;
    ColumnWidthInputs in;
    // Two different widths go in: the whole window's, and the viewport's, which leaves out a
    // vertical scroll bar when one takes up room.
    in.windowClientWidth = width();
    in.gridClientWidth = StringGrid1->viewport()->width();
    in.largestWordWidth = largestWordWidth_;
    in.hadDescription = HadDescription1->isChecked();
    // An empty function counts as false instead of being called, which would throw.
    in.sortGridsByWord = sortGridsByWord_ && sortGridsByWord_();
    in.gridLineWidth = 0;
    if (model_->rowCount() > 0) {
        // Only the first row is measured, so a resize costs the same for ten rows as for a
        // million. With no rows there is nothing to measure and firstValueWidth keeps its initial
        // value.
        const QModelIndex value = model_->index(0, gridValueColumnForWidths(in.sortGridsByWord));
        in.firstValueWidth = QFontMetrics(StringGrid1->font()).horizontalAdvance(model_->data(value, Qt::DisplayRole).toString());
    }
    const std::array<int, 4> widths = gridColumnWidths(in);
    for (int column = 0; column < 4; ++column) StringGrid1->setColumnWidth(column, widths[static_cast<size_t>(column)]);
}

void ResultGridWindow::copySelection() {
    // The selected rows from the selection's ranges (Select all is one range),
    // in grid order; a list of every selected index would be as long as the grid.
    const std::vector<ReportRow>& all = content().rows;
    // One mark per row, so a row lying in two ranges is counted once: ranges 2..4 and 4..6 give a
    // count of 5, not 6. The count sizes the reserve below and appears in the progress text.
    std::vector<char> picked(all.size(), 0);
    size_t count = 0;
    for (const QItemSelectionRange& range : StringGrid1->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row >= 0 && static_cast<size_t>(row) < picked.size() && !picked[static_cast<size_t>(row)]) {
                picked[static_cast<size_t>(row)] = 1;
                ++count;
            }
    std::string text;
    try {
        // Many rows are gathered on a worker; Cancel leaves the clipboard as it was.
        const bool finished = runWithProgress(
            this, QStringLiteral("Copying ") + QLocale().toString(static_cast<qulonglong>(count)) + QStringLiteral(" rows..."),
            progressDelayMs, [&](const std::atomic<bool>& cancel, const WorkStatus&) {
                // Walking the marks from the top gives grid order, whatever order the rows were
                // selected in.
                std::vector<ReportRow> rows;
                rows.reserve(count);
                for (size_t row = 0; row < all.size(); ++row) {
                    // The flag is read at rows 0, 4096, 8192 and so on, which keeps the check
                    // cheap. Throwing leaves before text is assigned.
                    if ((row & 4095) == 0 && cancel.load()) throw ReportCancelled{};
                    if (picked[row]) rows.push_back(all[row]);
                }
                text = gridCopyText(rows);
            });
        if (!finished) return;
    } catch (const ReportCancelled&) {
        return;
    }
    // Reached only when the text is complete. It is set here and not in the worker's function
    // because the clipboard belongs to the GUI thread.
    QApplication::clipboard()->setText(shownText(text));
}

void ResultGridWindow::saveGrid() {
    FileDialogOptions options;
    options.title = QStringLiteral("Save Report");
    options.defaultExtension = QStringLiteral("RPT");
    options.filter = QStringLiteral("*.txt|*.txt");
    options.startFolder = shownText(workingFolder_);
    const QString chosen = saveFileConfirmed(prompts_, this, options);
    // An empty path means that no file was chosen, so nothing is written.
    if (chosen.isEmpty()) return;
    const std::string path = pathToBytes(chosen);
    const std::vector<ReportRow>& rows = content().rows;
    try {
        // A large grid is written on a worker; Cancel leaves the file as it was.
        runWithProgress(this, QStringLiteral("Exporting ") + QLocale().toString(static_cast<qlonglong>(rows.size())) +
                                  QStringLiteral(" rows..."),
                        progressDelayMs, [&](const std::atomic<bool>& cancel, const WorkStatus&) {
                            // The cancel flag goes along to the writer, so that writing itself can
                            // be interrupted, not just the wait before it.
                            writeReportFile(path, rows, &cancel);
                        });
    } catch (const ReportCancelled&) {
        // Cancelling was the user's own choice and needs no message; a FileError is shown.
        return;
    } catch (const FileError& e) {
        prompts_.error(this, shownText(e.what()));
    }
}

void ResultGridWindow::closeWindow() { close(); }

void ResultGridWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    model_->release();
    LargestWord->clear();
    released_ = true;
    // The rows were many small blocks: hand them back rather than keep them
    // for the rest of the run.
    malloc_trim(0);
}

// The widths are computed from the window and viewport widths, so they are out of date after each
// size change.
void ResultGridWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool ResultGridWindow::eventFilter(QObject* watched, QEvent* event) {
    // The view would copy only its current cell on Ctrl+C; the grid copies
    // the selected rows, as Edit > Copy does.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    // Only the copy key is taken over, and returning true for it keeps it from the view; other
    // events go on as usual.
    return QMainWindow::eventFilter(watched, event);
}

// Before it is shown, the grid may not yet have its laid-out size, so widths computed earlier
// cannot be relied on.
void ResultGridWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormResize();
}

}  // namespace numerel
