#pragma once

#include <QGuiApplication>

namespace numerel {

// The pointer in one shape for as long as the guard lives, on every way out:
// the hourglass over long work, or the normal pointer over a dialog that
// waits for the user while the work is still busy. Guards nest.
class CursorOverride {
public:
    explicit CursorOverride(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(shape); }
    ~CursorOverride() { QGuiApplication::restoreOverrideCursor(); }
    CursorOverride(const CursorOverride&) = delete;
    CursorOverride& operator=(const CursorOverride&) = delete;
};

}  // namespace numerel
