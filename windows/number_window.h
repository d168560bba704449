#pragma once

#include <cstdint>

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace numerel {

class Desktop;
class NumberPanel;

// Number Properties: what the calculator's word total, its running total or
// any number typed in is (prime, triangular, square ... Roman numeral).
// A window beside the calculator; it follows the totals while open.
class NumberPropertiesWindow : public QWidget {
    Q_OBJECT
public:
    NumberPropertiesWindow(Desktop& desktop, QWidget* parent);

    // The calculator's totals changed; the one shown follows them.
    void setTotals(int32_t wordTotal, int32_t runningTotal);
    void showWordTotal();
    void showRunningTotal();

protected:
    bool event(QEvent* event) override;

private:
    enum class Shown { WordTotal, RunningTotal, Typed };
    void showNumber(int32_t number);
    void numberTyped();

    Desktop& desktop;
    int32_t wordTotal_ = 0;
    int32_t runningTotal_ = 0;
    Shown shown_ = Shown::WordTotal;
    QLineEdit* edtNumber = nullptr;
    QPushButton* btnWordTotal = nullptr;
    QPushButton* btnRunningTotal = nullptr;
    NumberPanel* lblProperties = nullptr;
};

}  // namespace numerel
