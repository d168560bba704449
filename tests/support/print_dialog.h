#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace numerel {

// The print dialog as a user fills it: the PDF file (no print queue here),
// the page range, the copies and collation, then Print.
struct PrintChoices {
    QString pdf;
    int from = 0;  // 0: all pages
    int to = 0;
    int copies = 1;
    bool collate = true;
};

inline void fillPrintDialog(QDialog& dialog, const PrintChoices& choices) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    const int pdfEntry = printers->findText("PDF", Qt::MatchContains);
    if (pdfEntry >= 0) printers->setCurrentIndex(pdfEntry);
    auto* file = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(choices.pdf);
    if (choices.from > 0) {
        dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
        auto* to = dialog.findChild<QSpinBox*>("to");
        auto* from = dialog.findChild<QSpinBox*>("from");
        ASSERT_TRUE(from->isEnabled()) << "the dialog offers no page range";
        to->setValue(choices.to);
        from->setValue(choices.from);
        ASSERT_EQ(from->value(), choices.from);
        ASSERT_EQ(to->value(), choices.to);
    }
    dialog.findChild<QSpinBox*>("copies")->setValue(choices.copies);
    dialog.findChild<QCheckBox*>("collate")->setChecked(choices.collate);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->click();
    FAIL() << "no Print button";
}

}  // namespace numerel
