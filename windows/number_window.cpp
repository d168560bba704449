#include "windows/number_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/number_properties.h"
#include "core/numerals.h"
#include "core/table.h"
#include "platform/desktop.h"
#include "platform/own_key.h"
#include "windows/number_panel.h"

namespace numerel {

NumberPropertiesWindow::NumberPropertiesWindow(Desktop& desktop, QWidget* parent) : QWidget(parent, Qt::Window), desktop(desktop) {
    setObjectName(QStringLiteral("frmNumber"));
    setWindowTitle(QStringLiteral("Number Properties"));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("&Number"), this);
    edtNumber = new QLineEdit(this);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->setStatusTip(QStringLiteral("Type a number to see what it is"));
    edtNumber->setToolTip(edtNumber->statusTip());
    caption->setBuddy(edtNumber);
    row->addWidget(caption);
    row->addWidget(edtNumber, 1);
    btnWordTotal = new QPushButton(QStringLiteral("&Word total"), this);
    btnWordTotal->setObjectName(QStringLiteral("btnWordTotal"));
    btnRunningTotal = new QPushButton(QStringLiteral("&Running total"), this);
    btnRunningTotal->setObjectName(QStringLiteral("btnRunningTotal"));
    row->addWidget(btnWordTotal);
    row->addWidget(btnRunningTotal);
    layout->addLayout(row);

    lblProperties = new NumberPanel(this);
    lblProperties->setObjectName(QStringLiteral("lblProperties"));
    lblProperties->setMinimumWidth(360);
    lblProperties->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reached with Tab, so that a screen reader reads the properties out.
    lblProperties->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(lblProperties, 1);

    connect(edtNumber, &QLineEdit::textEdited, this, &NumberPropertiesWindow::numberTyped);
    connect(btnWordTotal, &QPushButton::clicked, this, &NumberPropertiesWindow::showWordTotal);
    connect(btnRunningTotal, &QPushButton::clicked, this, &NumberPropertiesWindow::showRunningTotal);
    resize(440, 200);
    showNumber(0);
}

bool NumberPropertiesWindow::event(QEvent* event) {
    // F1 is this window's help and Esc closes it, though the calculator's
    // shortcuts reach every window of the program.
    for (const int key : {int(Qt::Key_F1), int(Qt::Key_Escape)}) {
        if (!isOwnKey(event, key)) continue;
        // An event for one of these keys that is not a key press is consumed as well, but neither
        // shows help nor closes the window.
        if (event->type() == QEvent::KeyPress) {
            if (key == Qt::Key_F1) desktop.showHelp(this, kHelpNumber);
            else close();
        }
        return true;
    }
    return QWidget::event(event);
}

void NumberPropertiesWindow::setTotals(int32_t wordTotal, int32_t runningTotal) {
    // Both totals are stored even when neither is on show, so that a later click on a button shows
    // the current one.
    wordTotal_ = wordTotal;
    runningTotal_ = runningTotal;
    if (shown_ == Shown::WordTotal) showWordTotal();
    else if (shown_ == Shown::RunningTotal) showRunningTotal();
}

void NumberPropertiesWindow::showWordTotal() {
    shown_ = Shown::WordTotal;
    showNumber(wordTotal_);
}

void NumberPropertiesWindow::showRunningTotal() {
    shown_ = Shown::RunningTotal;
    showNumber(runningTotal_);
}

void NumberPropertiesWindow::showNumber(int32_t number) {
    edtNumber->setText(QString::number(number));
    lblProperties->showNumber(number);
}

void NumberPropertiesWindow::numberTyped() {
    shown_ = Shown::Typed;
    const QString text = edtNumber->text().trimmed();
    try {
        lblProperties->showNumber(parseValueText(text.toStdString()));
    } catch (const ConvertError& error) {
        // A Hebrew or Greek numeral typed in is explained as its number.
        if (const std::optional<int32_t> number = parseNumeral(text.toStdString())) {
            lblProperties->showNumber(number);
            return;
        }
        lblProperties->showNumber(std::nullopt);
        if (!text.isEmpty())
            lblProperties->setText(QString::fromStdString(error.what()) +
                                   QStringLiteral(" (a number from -2147483648 to 2147483647)"));
    }
}

}  // namespace numerel
