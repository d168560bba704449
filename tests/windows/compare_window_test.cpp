// The Compare window over a folder of small tables.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTableWidget>

#include "tests/support/temp_dir.h"
#include "windows/compare_window.h"

namespace numerel {
namespace {

class CompareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("latin.tab", "a=1\r\nb=2\r\n");
        dir.write("Greek.tab", "a=2\r\nb=1\r\n");
        dir.write("huge.tab", "a=2147483647\r\n");
    }

    static QTableWidget* grid(TfrmCompare& window) {
        auto* found = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The grid as rows of texts.
    static std::vector<std::vector<QString>> cells(TfrmCompare& window) {
        QTableWidget* table = grid(window);
        std::vector<std::vector<QString>> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < table->columnCount(); ++c)
                rows.back().push_back(table->item(r, c) ? table->item(r, c)->text() : QString());
        }
        return rows;
    }

    TempDir dir;
};

using Rows = std::vector<std::vector<QString>>;

TEST_F(CompareWindow, TheFirstWordIsComparedAndWordsAreAddedEditedAndRemovedInPlace) {
    TfrmCompare window({dir.path().string()}, QStringLiteral("ab"), dir.file("latin.tab"));
    EXPECT_EQ(cells(window), (Rows{{"table", "ab", ""}, {"Greek", "3", ""}, {"huge", "2147483647", ""}, {"latin", "3", ""}}));

    // The empty cell at the end adds a word.
    grid(window)->item(0, 2)->setText(QStringLiteral("aa"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cells(window), (Rows{{"table", "ab", "aa", ""},
                                   {"Greek", "3", "4", ""},
                                   {"huge", "2147483647", "overflow", ""},
                                   {"latin", "3", "2", ""}}));
    grid(window)->item(0, 1)->setText(QStringLiteral("b"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.words(), (std::vector<std::string>{"b", "aa"}));
    EXPECT_EQ(cells(window)[1], (std::vector<QString>{"Greek", "1", "4", ""}));
    // An emptied word is removed.
    grid(window)->item(0, 1)->setText(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(cells(window), (Rows{{"table", "aa", ""}, {"Greek", "4", ""}, {"huge", "overflow", ""}, {"latin", "2", ""}}));
}

TEST_F(CompareWindow, EqualTotalsShareAColourAndNameTheirEquals) {
    TfrmCompare window({dir.path().string()}, QStringLiteral("ab"), dir.file("latin.tab"));
    grid(window)->item(0, 2)->setText(QStringLiteral("b"));
    QCoreApplication::processEvents();
    // Greek: ab 3, b 1; huge: 2147483647, 0; latin: ab 3, b 2.
    QTableWidget* table = grid(window);
    const QTableWidgetItem* greekAb = table->item(1, 1);
    const QTableWidgetItem* latinAb = table->item(3, 1);
    EXPECT_EQ(greekAb->background(), latinAb->background());
    EXPECT_NE(greekAb->background().style(), Qt::NoBrush);
    EXPECT_EQ(greekAb->toolTip(), QStringLiteral("same total as latin \"ab\""));
    EXPECT_EQ(latinAb->toolTip(), QStringLiteral("same total as Greek \"ab\""));
    for (const QTableWidgetItem* single : {table->item(1, 2), table->item(2, 1), table->item(3, 2)}) {
        EXPECT_EQ(single->background().style(), Qt::NoBrush) << single->text().toStdString();
        EXPECT_TRUE(single->toolTip().isEmpty()) << single->text().toStdString();
    }
}

TEST_F(CompareWindow, TheActiveTableIsBoldAndBrokenTablesAreNamed) {
    dir.write("bad.tab", "a=x\r\n");
    TfrmCompare window({dir.path().string()}, QStringLiteral("a"), dir.file("latin.tab"));
    QTableWidget* table = grid(window);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_FALSE(table->item(1, 0)->font().bold());
    EXPECT_TRUE(table->item(3, 0)->font().bold());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(&window, &TfrmCompare::tableChosen);
    const auto doubleClick = [&](int row, int column) {
        const QPoint at = table->visualItemRect(table->item(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(1, 1);
    doubleClick(0, 0);  // the words' row chooses nothing
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(window.tables().tables.at(chosen[0][0].toUInt()).path, dir.file("Greek.tab"));
    window.setActiveTable(dir.file("Greek.tab"));
    EXPECT_TRUE(grid(window)->item(1, 0)->font().bold());
    EXPECT_FALSE(grid(window)->item(3, 0)->font().bold());
    auto* leftOut = window.findChild<QLabel*>(QStringLiteral("lblLeftOut"));
    ASSERT_NE(leftOut, nullptr);
    EXPECT_EQ(leftOut->text(),
              QStringLiteral("Table left out: %1: 'x' is not a valid integer value").arg(QString::fromStdString(dir.file("bad.tab"))));
}

TEST_F(CompareWindow, CopyPutsTheSelectedCellsOnTheClipboardAsTabSeparatedLines) {
    TfrmCompare window({dir.path().string()}, QStringLiteral("ab"), {});
    grid(window)->item(0, 2)->setText(QStringLiteral("aa"));
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTableWidget* table = grid(window);
    table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    table->item(3, 1)->setSelected(true);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Greek\t3\t4\nhuge\t2147483647\toverflow\n3\n"));
}

}  // namespace
}  // namespace numerel
