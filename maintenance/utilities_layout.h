#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

// The look the utilities window's three pages share: a column of buttons
// of one size on the left, check boxes under them, hints for the
// calculator's message panel.
namespace numerel {

inline constexpr int kUtilitiesColumnWidth = 121;
inline constexpr int kUtilitiesButtonWidth = 110;
inline constexpr int kUtilitiesButtonHeight = 22;

// Hints go to the calculator's message panel, never as pop-up tips.
inline void setHint(QWidget* widget, const QString& hint) { widget->setStatusTip(hint); }

inline QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    setHint(box, hint);
    return box;
}

inline QPushButton* columnButton(QWidget* column, const char* name, const QString& caption, const QString& hint,
                                 int top) {
    auto* button = new QPushButton(caption, column);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(4, top, kUtilitiesButtonWidth, kUtilitiesButtonHeight);
    if (!hint.isEmpty()) setHint(button, hint);
    return button;
}

// A page laid out as a row: a column of buttons of the given least height
// on the left (the page's columnButtons go into it), then what the page adds
// to the row after it.
struct ButtonColumnRow {
    QHBoxLayout* row;
    QWidget* column;
};

inline ButtonColumnRow buttonColumnRow(QWidget* page, int minimumHeight) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 4, 4);
    auto* column = new QWidget(page);
    column->setFixedWidth(kUtilitiesColumnWidth);
    column->setMinimumHeight(minimumHeight);
    row->addWidget(column);
    return {row, column};
}

}  // namespace numerel
