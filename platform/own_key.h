#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace numerel {

// A window's own use of a key that the calculator also offers to the whole
// program (F1): the window claims the key before shortcuts are tried, then
// acts on its press. Returns whether event is that key without modifiers,
// either step; accepts it.
inline bool isOwnKey(QEvent* event, int key) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() != key || press->modifiers() != Qt::NoModifier) return false;
    event->accept();
    return true;
}

}  // namespace numerel
