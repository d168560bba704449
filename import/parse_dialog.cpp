/*
 * Offers the ways of cutting a word file as radio buttons and hands the choice to the evaluator. A
 * button's id in the group is the parse mode itself, so a toggle goes through chooseParseMode to
 * procSetParseMode untranslated. The mode is thus set before the dialog closes, and leaving
 * without the button undoes nothing.
 */
#include "import/parse_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "import/import_evaluator.h"

namespace numerel {

ParseDialog::ParseDialog(ImportEvaluator& zel, QWidget* parent) : QDialog(parent), Zel(zel) {
    setObjectName(QStringLiteral("TfParse"));
    setWindowTitle(QStringLiteral("Input Word File Parsing"));
    resize(333, 203);

    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Available Options"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Buttons = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(RadioGroup1);
    const QString captions[] = {
        QStringLiteral("Paragraph Parse (Default; one line per entry)"),
        QStringLiteral("Sentence Parse (. ! ?)"),
        QStringLiteral("Word Parse (Spaces)"),
    };
    // The index becomes the button's id, so the captions must stay in the order of ParseModes.
    for (int index = 0; index < 3; ++index) {
        auto* choice = new QRadioButton(captions[index], RadioGroup1);
        choice->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(index));
        RadioGroup1Buttons->addButton(choice, index);
        choices->addWidget(choice);
    }
    layout->addWidget(RadioGroup1, 1);

    BitBtn1 = new QPushButton(QStringLiteral("Go!"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);

    // A change toggles two buttons, the old one off and the new one on; only the latter counts.
    connect(RadioGroup1Buttons, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) chooseParseMode(index);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &ParseDialog::acceptParseMode);
    // Comes after the connect, so that checking the default also sets the evaluator's mode.
    FormCreate();
}

void ParseDialog::FormCreate() { RadioGroup1Buttons->button(ImportEvaluator::Paragraph)->setChecked(true); }

void ParseDialog::chooseParseMode(int index) { Zel.procSetParseMode(index); }

void ParseDialog::acceptParseMode() { accept(); }

}  // namespace numerel
