#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "reports/report_query.h"

namespace numerel {

// The stored words as value, word, description and table, read from the
// value-first report records only when shown, so a long list costs no
// widgets.
class StoredWordsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRecords(std::vector<std::string> records);
    const std::vector<std::string>& records() const { return records_; }
    RecordFields fields(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> records_;
};

}  // namespace numerel
