#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "reports/stored_words.h"

class QEvent;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace numerel {

class StoredWordsModel;

// Ctrl+Tab and Ctrl+Shift+Tab move on from a grid as Tab does elsewhere:
// for such a key, whether focus goes forward; nothing for any other event.
std::optional<bool> ctrlTabMovesForward(const QEvent* event);

// The stored words of a total below the Compare grid: a line that says how
// many there are, the value box (the selected total, or any number typed
// in), the "±" box that widens the value to a range, and the words with
// their values, descriptions and tables.
class StoredWordsPanel : public QWidget {
    Q_OBJECT
public:
    explicit StoredWordsPanel(QWidget* parent = nullptr);

    // Lists the stored words of the total, or asks for one.
    void list(std::optional<int32_t> total, const WordListIndexes& indexes, const std::vector<WordListSource>& lists);
    // The words now listed, as value-first report records.
    const std::vector<std::string>& records() const;

signals:
    // The "±" box changed: the words are to be listed again.
    void spreadChanged();
    // A number was typed in the value box (none: the box was emptied or holds no number).
    void totalTyped(std::optional<int32_t> total);
    // A double click or Enter on a stored word of the table of this name.
    void wordChosen(const QString& word, const std::string& table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns share the grid's width by their contents.
    void fitColumns();
    void valueTyped();

    QLabel* lblStoredWords = nullptr;
    QLineEdit* edtStoredValue = nullptr;
    QSpinBox* spnSpread = nullptr;
    QTableView* grdStoredWords = nullptr;
    StoredWordsModel* model_ = nullptr;
};

}  // namespace numerel
