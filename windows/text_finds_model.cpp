#include "windows/text_finds_model.h"

#include <map>

#include "core/unicode_text.h"
#include "platform/text_encoding.h"
#include "reports/text_finds.h"

namespace numerel {

void TextFindsModel::reset(std::shared_ptr<const PhraseSearcher> searcher) {
    beginResetModel();
    searcher_ = std::move(searcher);
    byTable_.assign(searcher_ ? searcher_->tableCount() : 0, {});
    count_ = 0;
    endResetModel();
}

void TextFindsModel::append(const std::vector<PhraseFind>& finds) {
    if (finds.empty() || !searcher_) return;
    // A batch holds one table's finds; should one hold several, each
    // table's part goes to its place.
    size_t from = 0;
    while (from < finds.size()) {
        const uint32_t table = finds[from].table;
        size_t to = from;
        while (to < finds.size() && finds[to].table == table) ++to;
        if (table < byTable_.size()) {
            size_t row = 0;
            for (uint32_t t = 0; t <= table; ++t) row += byTable_[t].size();
            const int first = static_cast<int>(row);
            beginInsertRows({}, first, first + static_cast<int>(to - from) - 1);
            byTable_[table].insert(byTable_[table].end(), finds.begin() + static_cast<std::ptrdiff_t>(from),
                                   finds.begin() + static_cast<std::ptrdiff_t>(to));
            count_ += to - from;
            endInsertRows();
        }
        from = to;
    }
}

const PhraseFind& TextFindsModel::find(int row) const {
    size_t at = static_cast<size_t>(row);
    for (const std::vector<PhraseFind>& finds : byTable_) {
        if (at < finds.size()) return finds[at];
        at -= finds.size();
    }
    return byTable_.back().back();  // never reached for a row the model has
}

int TextFindsModel::rowCount(const QModelIndex& parent) const {
    // The grid stops at what a view can count; the searches' own counts say the rest.
    return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(count_, INT32_MAX));
}

int TextFindsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TextFindsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !searcher_ || index.row() >= rowCount()) return {};
    const PhraseFind& found = find(index.row());
    const PhraseText& text = searcher_->text();
    const bool wordsCell = index.column() == WordsColumn || index.column() == TextColumn;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            switch (index.column()) {
                case TableColumn: return shownText(searcher_->tableName(found.table));
                case ValueColumn: return QString::number(found.value);
                case ReferenceColumn: return shownText(findReference(text, found));
                case WordsColumn: return shownText(findWords(text, found));
                case TextColumn: return shownText(findInContext(text, found));
                default: return {};
            }
        case Qt::TextAlignmentRole:
            if (index.column() == ValueColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case RightToLeftRole:
            return wordsCell && holdsRightToLeftLetter(findWords(text, found));
        default:
            return {};
    }
}

QVariant TextFindsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case TableColumn: return QStringLiteral("Table");
        case ValueColumn: return QStringLiteral("Value");
        case ReferenceColumn: return QStringLiteral("Reference");
        case WordsColumn: return QStringLiteral("Words");
        case TextColumn: return QStringLiteral("Text");
        default: return {};
    }
}

void FindCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(TextFindsModel::RightToLeftRole).toBool()) return;
    option->direction = Qt::RightToLeft;
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

}  // namespace numerel
