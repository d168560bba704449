#pragma once

#include <QFont>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace numerel {

class CalculatorView;
class Desktop;
class Prompts;
class Workspace;

// The Program Options page of the utilities window: Auto Add, Calculate as
// you type, the tool bar, the input font and Restore Defaults.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
                QWidget* parent = nullptr);

    // As the window shows: the options as the state and the calculator have them.
    void showState();

signals:
    // Restore Defaults set the options back: the reports page shows "Sort by Word" anew.
    void defaultsRestored();

private:
    void setAutoAdd();
    void setToolBarShown();
    void restoreDefaults();  // Restore Defaults (Button1)
    void chooseInputFont();  // Set Input Font (Button2)
    void showFontLabel(const QFont& font);

    Workspace& state;
    CalculatorView& calc;
    Prompts& prompts;
    Desktop& desktop;
    QFont FontDialog1Font;

    QCheckBox* AutoAdd = nullptr;
    QCheckBox* ShowToolBar = nullptr;
    QCheckBox* CalcAsYouType = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* fontlabel = nullptr;
};

}  // namespace numerel
