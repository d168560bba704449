#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QPointF>
#include <QWidget>

// The pointer entering and leaving a control, as the window system tells a
// widget, for the hints a control passes to the message panel.
namespace numerel::test {

inline void pointerEnters(QWidget& control) {
    const QPointF at(2, 2);
    QEnterEvent enter(at, control.mapTo(control.window(), at), control.mapToGlobal(at));
    QApplication::sendEvent(&control, &enter);
}

inline void pointerLeaves(QWidget& control) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
}

}  // namespace numerel::test
