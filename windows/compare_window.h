#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "reports/table_compare.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace numerel {

// The Compare window: words evaluated against every table of some folders
// side by side. The first grid row holds the words, edited in place (the
// empty cell at its end adds one, emptying a word removes it); below it a
// row per table with its totals. Totals met more than once share a colour
// and say which cells they equal. The active table's row is in bold; a
// double click on a table's row asks for it as the active table.
class TfrmCompare : public QDialog {
    Q_OBJECT
public:
    TfrmCompare(const std::vector<std::string>& folders, const QString& firstWord, const std::string& activeTable,
                QWidget* parent = nullptr);

    const std::vector<std::string>& words() const { return words_; }
    // The tables of the grid's rows, in order, and those left out.
    const ComparedTables& tables() const { return loaded_; }
    // Copy: the selected cells as tab-separated lines, a line per row.
    void btnCopyClick();
    // Marks the table of this path as the active one.
    void setActiveTable(const std::string& path);

signals:
    // The row of tables()[index] was double-clicked: the calculator makes it
    // the active table.
    void tableChosen(int index);

private:
    void wordEdited(int row, int column);
    // Re-evaluates the words and fills the grid.
    void fillGrid();

    ComparedTables loaded_;
    std::vector<std::string> words_;
    std::string activeTable_;
    bool filling_ = false;
    QTableWidget* grdCompare = nullptr;
    QLabel* lblLeftOut = nullptr;
    QPushButton* btnCopy = nullptr;
};

}  // namespace numerel
