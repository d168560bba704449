#pragma once

#include <initializer_list>

#include <QString>
#include <QWidget>

#include "keypads/fixed_keypad_layouts.h"

namespace numerel {

// Where every keypad window goes: directly under the calculator window's
// frame, with the same left edge and 4 pixels below it. Where that place is
// off the screen or covers one of `others` that is showing (the decisions
// window), the nearest free place beside them.
void placeKeypadBelow(QWidget& keypad, const QWidget& calculator, std::initializer_list<const QWidget*> others = {});

// A keypad never takes the keyboard: showing it or clicking its keys leaves
// the window that owns it (the calculator) active, also under a window
// manager. Help on a keypad is asked with the pointer over it.
void keepKeyboardAway(QWidget& keypad);

// A fixed keypad window built from its description: one key per letter, a
// fixed-size tool window. It only reports which key was pressed; the
// calculator works out what the key types (keyInsertion, with the loaded
// table), appends it to its fields and makes itself active again.
class FixedKeypad : public QWidget {
    Q_OBJECT
public:
    // parent: the calculator window, which owns the keypad.
    explicit FixedKeypad(const FixedKeypadLayout& layout, QWidget* parent = nullptr);

    const FixedKeypadLayout& layout() const { return layout_; }
    int helpTopic() const { return layout_.helpTopic; }

    void placeBelow(const QWidget& calculator) { placeKeypadBelow(*this, calculator); }

signals:
    // key: the pressed key's place in layout().keys.
    void keyPressed(int key);
    // The keypad was closed by the user and is now hidden.
    void closed();

protected:
    // Closing only hides the keypad (it is never destroyed by a close), so
    // the calculator can show the same window again.
    void closeEvent(QCloseEvent* event) override;

private:
    void createKeys();

    const FixedKeypadLayout& layout_;
};

class HebrewKeypad : public FixedKeypad {
    Q_OBJECT
public:
    explicit HebrewKeypad(QWidget* parent = nullptr);
};

class GreekKeypad : public FixedKeypad {
    Q_OBJECT
public:
    explicit GreekKeypad(QWidget* parent = nullptr);
};

class EnochianKeypad : public FixedKeypad {
    Q_OBJECT
public:
    explicit EnochianKeypad(QWidget* parent = nullptr);
};

}  // namespace numerel
