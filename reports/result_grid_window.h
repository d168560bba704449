#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QFont>
#include <QMainWindow>

#include "reports/grid_layout.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;

namespace numerel {

class FontMap;
class Prompts;

// The rows of one report for the grid: cells stay bytes and are turned into
// shown text only when the view asks for them, so a report of hundreds of
// thousands of rows costs no widget per cell.
class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setContent(GridContent content, std::array<QFont, 4> cellFonts,
                    std::array<Qt::Alignment, 4> cellAlignment, QFont headerFont);
    const GridContent& content() const { return content_; }
    // Empties the model and gives the memory of its rows back.
    void release();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    GridContent content_;
    std::array<QFont, 4> cellFonts_;
    std::array<Qt::Alignment, 4> cellAlignment_{};
    QFont headerFont_;
};

// One report as a grid of value, word, description and table, with Copy
// and Export. Filled once, then lives on by itself; closing only hides it.
class ResultGridWindow : public QMainWindow {
    Q_OBJECT
public:
    // sortGridsByWord reads the reports' Sort by Word option as it is at
    // each resize; workingFolder is where Export's dialog opens.
    ResultGridWindow(Prompts& prompts, std::function<bool()> sortGridsByWord, std::string workingFolder,
             QWidget* parent = nullptr);

    // Fills the grid from the sorted records (fields as options.layout
    // reads them), takes title as its caption, and shows the window. A long
    // fill shows "Loading grid..." with Cancel (after progressDelayMs);
    // false, with nothing shown, when it was cancelled.
    bool fill(const std::vector<std::string>& records, const GridOptions& options, const FontMap& map,
              const std::string& title);

    const GridContent& content() const { return model_->content(); }
    // Closed, the window is never shown again: its rows (hundreds of
    // megabytes for a large report) are given back to the system.
    bool released() const { return released_; }

    void FormResize();
    void copySelection();
    void saveGrid();
    void closeWindow();

    // How long Export and Copy run before their progress window (with
    // Cancel) appears.
    int progressDelayMs = 300;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenus();

    Prompts& prompts_;
    std::function<bool()> sortGridsByWord_;
    std::string workingFolder_;

    ReportGridModel* model_ = nullptr;
    QTableView* StringGrid1 = nullptr;
    QLabel* LargestWord = nullptr;
    QAction* HadDescription1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copy1 = nullptr;
    // The widest word as drawn in the word column's own font, measured once
    // when the grid is filled.
    int largestWordWidth_ = 0;
    bool released_ = false;
};

}  // namespace numerel
