#include "windows/compare_window.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

#include "platform/text_encoding.h"

namespace numerel {

namespace {

// Light backgrounds that keep black digits readable, one per set of equal
// totals, taken in turn.
constexpr const char* kEqualColours[] = {"#ffe08a", "#a8e6a1", "#a7d3f5", "#f5b7b1",
                                         "#d7bde2", "#f9cb9c", "#b2ebf2", "#e6ee9c"};

constexpr int kWordRow = 0;

QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

TfrmCompare::TfrmCompare(const std::vector<std::string>& folders, const QString& firstWord,
                         const std::string& activeTable, QWidget* parent)
    : QDialog(parent), loaded_(loadComparedTables(folders)), activeTable_(activeTable) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare"));
    if (!firstWord.isEmpty()) words_.push_back(typedToBytes(firstWord));

    auto* layout = new QVBoxLayout(this);
    grdCompare = new QTableWidget(this);
    grdCompare->setObjectName(QStringLiteral("grdCompare"));
    grdCompare->horizontalHeader()->hide();
    grdCompare->verticalHeader()->hide();
    layout->addWidget(grdCompare);
    lblLeftOut = new QLabel(this);
    lblLeftOut->setObjectName(QStringLiteral("lblLeftOut"));
    lblLeftOut->setWordWrap(true);
    QStringList leftOut;
    for (const BrokenTable& broken : loaded_.broken)
        leftOut << QStringLiteral("Table left out: %1: %2").arg(shownText(broken.path), shownText(broken.message));
    lblLeftOut->setText(leftOut.join(QLatin1Char('\n')));
    lblLeftOut->setVisible(!leftOut.isEmpty());
    layout->addWidget(lblLeftOut);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setAutoDefault(false);
    layout->addWidget(btnCopy, 0, Qt::AlignRight);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmCompare::btnCopyClick);

    connect(grdCompare, &QTableWidget::cellChanged, this, &TfrmCompare::wordEdited);
    connect(grdCompare, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row > kWordRow && row <= static_cast<int>(loaded_.tables.size()))
            emit tableChosen(row - 1);
    });
    fillGrid();
    resize(640, 420);
}

void TfrmCompare::wordEdited(int row, int column) {
    if (filling_ || row != kWordRow || column < 1) return;
    const std::string text = typedToBytes(grdCompare->item(row, column)->text());
    const size_t index = static_cast<size_t>(column - 1);
    if (index < words_.size()) {
        if (text.empty())
            words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(index));
        else
            words_[index] = text;
    } else if (!text.empty()) {
        words_.push_back(text);
    }
    // Filled after the edit is done with: filling replaces the edited item.
    QTimer::singleShot(0, this, &TfrmCompare::fillGrid);
}

void TfrmCompare::btnCopyClick() {
    QStringList lines;
    for (int row = 0; row < grdCompare->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < grdCompare->columnCount(); ++column) {
            const QTableWidgetItem* item = grdCompare->item(row, column);
            if (item && item->isSelected()) fields << item->text();
        }
        if (!fields.isEmpty()) lines << fields.join(QLatin1Char('\t'));
    }
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TfrmCompare::setActiveTable(const std::string& path) {
    activeTable_ = path;
    fillGrid();
}

void TfrmCompare::fillGrid() {
    filling_ = true;
    const auto totals = compareTotals(loaded_.tables, words_);
    const EqualTotals equal = findEqualTotals(totals);
    const int columns = static_cast<int>(words_.size()) + 2;  // names, words, the empty one to add a word
    grdCompare->clear();
    grdCompare->setRowCount(static_cast<int>(loaded_.tables.size()) + 1);
    grdCompare->setColumnCount(columns);
    grdCompare->setItem(kWordRow, 0, fixedItem(QStringLiteral("table")));
    for (size_t w = 0; w < words_.size(); ++w)
        grdCompare->setItem(kWordRow, static_cast<int>(w) + 1, new QTableWidgetItem(shownText(words_[w])));
    grdCompare->setItem(kWordRow, columns - 1, new QTableWidgetItem(QString()));

    auto cellName = [&](const std::pair<size_t, size_t>& cell) {
        return QStringLiteral("%1 \"%2\"").arg(shownText(loaded_.tables[cell.first].name),
                                              shownText(words_[cell.second]));
    };
    for (size_t t = 0; t < loaded_.tables.size(); ++t) {
        const int row = static_cast<int>(t) + 1;
        QTableWidgetItem* name = fixedItem(shownText(loaded_.tables[t].name));
        name->setToolTip(shownText(loaded_.tables[t].path));
        if (!activeTable_.empty() && loaded_.tables[t].path == activeTable_) {
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
        }
        grdCompare->setItem(row, 0, name);
        for (size_t w = 0; w < words_.size(); ++w) {
            QTableWidgetItem* cell = fixedItem(shownText(compareCellText(totals[t][w])));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (const int group = equal.group[t][w]; group >= 0) {
                cell->setBackground(QColor(QLatin1String(kEqualColours[static_cast<size_t>(group) %
                                                                       std::size(kEqualColours)])));
                cell->setForeground(QColor(Qt::black));
                QStringList others;
                for (const auto& member : equal.members[static_cast<size_t>(group)])
                    if (member != std::make_pair(t, w)) others << cellName(member);
                cell->setToolTip(QStringLiteral("same total as %1").arg(others.join(QStringLiteral(", "))));
            }
            grdCompare->setItem(row, static_cast<int>(w) + 1, cell);
        }
        grdCompare->setItem(row, columns - 1, fixedItem(QString()));
    }
    grdCompare->resizeColumnsToContents();
    filling_ = false;
}

}  // namespace numerel
