#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace numerel {

class ImportEvaluator;

// How a word file is cut into entries. Lives for the whole run, so the last
// choice is offered again; every choice reaches the evaluator at once.
class ParseDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParseDialog(ImportEvaluator& zel, QWidget* parent = nullptr);

private:
    void FormCreate();
    void chooseParseMode(int index);
    void acceptParseMode();

    ImportEvaluator& Zel;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Buttons = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace numerel
