#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace numerel {

class TZel;

// How a word file is cut into entries. Lives for the whole run, so the last
// choice is offered again; every choice reaches the evaluator at once.
class TfParse : public QDialog {
    Q_OBJECT
public:
    explicit TfParse(TZel& zel, QWidget* parent = nullptr);

private:
    void FormCreate();
    void chooseParseMode(int index);
    void acceptParseMode();

    TZel& Zel;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Buttons = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace numerel
