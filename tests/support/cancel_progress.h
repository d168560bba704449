#pragma once

#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include "platform/work_progress.h"

namespace numerel {

// Presses Cancel in a progress window as soon as it appears (install it on
// qApp for the command under test).
class CancelOnShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == WorkProgress::kObjectName && pressed == 0) {
            if (auto* cancel = watched->findChild<QPushButton*>()) {
                ++pressed;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        }
        return false;
    }

public:
    int pressed = 0;
};

}  // namespace numerel
