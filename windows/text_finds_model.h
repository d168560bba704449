#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "core/phrase_search.h"

namespace numerel {

// The finds of a search as grid rows: table, value, reference, words and
// the text around them. A find is kept as the search gives it (a few
// numbers) and turned into text only when the view asks, so a million finds
// cost no strings. Rows are in the order of the tables, and within a table
// in the text's order, however the tables' finds arrive.
class TextFindsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TableColumn, ValueColumn, ReferenceColumn, WordsColumn, TextColumn, ColumnCount };
    // True for a cell of words in a right-to-left script.
    static constexpr int RightToLeftRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Empties the grid for the finds of this searcher.
    void reset(std::shared_ptr<const PhraseSearcher> searcher);
    // Adds finds of one table (a search hands them over so), after that table's earlier ones.
    void append(const std::vector<PhraseFind>& finds);

    const PhraseSearcher* searcher() const { return searcher_.get(); }
    size_t findCount() const { return count_; }
    const PhraseFind& find(int row) const;
    const std::string& tableName(const PhraseFind& find) const { return searcher_->tableName(find.table); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const PhraseSearcher> searcher_;
    std::vector<std::vector<PhraseFind>> byTable_;
    size_t count_ = 0;
};

// Lays out the words of a right-to-left script from the right, as their
// readers read them; the other cells (references among them) stay left to right.
class FindCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace numerel
