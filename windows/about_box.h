#pragma once

#include <QDialog>
#include <QPixmap>

#include "platform/program_icon.h"

class QFrame;
class QLabel;

namespace numerel {

// Numerel's about box: borderless, centred on the screen, the program's
// name and version beside its icon; a click anywhere on it closes it. It is
// shown modally and destroyed by whoever created it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The caller sets the caption of Label1 ("Numerel ver 2.1b").
    QLabel* label() const { return Label1; }

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeBox();
    void closeOnClick();

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
};

}  // namespace numerel
