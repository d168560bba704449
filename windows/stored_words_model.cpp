#include "windows/stored_words_model.h"

#include "platform/text_encoding.h"

namespace numerel {

void StoredWordsModel::setRecords(std::vector<std::string> records) {
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

RecordFields StoredWordsModel::fields(int row) const {
    return splitRecord(records_[static_cast<size_t>(row)], RecordLayout::ValueFirst);
}

int StoredWordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int StoredWordsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant StoredWordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::AccessibleTextRole && index.column() == 0) {
        // Read as the number it is, not digit by digit with its padding.
        return spokenValue(fields(index.row()).value);
    }
    if (role != Qt::DisplayRole) return {};
    const RecordFields f = fields(index.row());
    switch (index.column()) {
        case 0: return shownText(f.value);
        case 1: return shownText(f.word).trimmed();
        case 2: return shownText(f.description).trimmed();
        default: return shownText(f.table);
    }
}

QVariant StoredWordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[] = {"Value", "Word", "Description", "Table"};
    return QString::fromLatin1(kTitles[section]);
}

}  // namespace numerel
