// The calculator's systems and tables, and where its keypads open.
#include "calculator/calculator_window.h"
#include "windows/compare_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>

#include "core/paths.h"
#include "keypads/custom_keypad.h"
#include "keypads/fixed_keypad.h"
#include "keypads/keypad_insertion.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "windows/decisions_window.h"

namespace numerel {

// ---------------------------------------------------------------- systems and tables

void CalculatorWindow::runSystem(NumerelSystem system) {
    if (state.Busy) return;
    // A refused switch leaves the keypads as they were.
    if (!state.switchToSystem(system)) return;
    hideKeypads();
    if (systemRow(system).hasKeypad()) openKeypad(system);
}

void CalculatorWindow::rebuildSelectTableMenu() {
    SelectTable1->clear();
    const std::string activeName = fileNameOf(state.ActiveTable);
    for (const std::string& name : state.listedTables()) {
        QAction* item = SelectTable1->addAction(shownText(name));
        item->setCheckable(true);
        item->setChecked(name == activeName);
        connect(item, &QAction::triggered, this, [this, name] { selectTable(name); });
    }
    // Never empty: a menu bar's empty menu, once clicked, can stop opening.
    if (state.listedTables().empty()) SelectTable1->addAction(QStringLiteral("No tables in this folder"))->setEnabled(false);
}

void CalculatorWindow::selectTable(const std::string& fileName) {
    // A table of a system's name runs that system, which loads its table.
    if (const std::optional<NumerelSystem> system = state.systemMatching(fileName)) {
        runSystem(*system);
        return;
    }
    state.chooseTable(joinPath(state.DataPath, fileName));
}

void CalculatorWindow::setKeypadTable(NumerelSystem system) { state.setKeypadTable(system); }

void CalculatorWindow::changeFolder() { state.changeFolder(); }

// ---------------------------------------------------------------- keypads

QWidget** CalculatorWindow::keypadSlot(NumerelSystem system) {
    switch (system) {
        case NumerelSystem::Enochian: return &EnochianPad;
        case NumerelSystem::Greek: return &GreekPad;
        case NumerelSystem::Hebrew: return &HebrewPad;
        case NumerelSystem::Custom: return &CustomPad;
        case NumerelSystem::English: break;
    }
    return nullptr;
}

QWidget* CalculatorWindow::keypadWindow(NumerelSystem system) const {
    QWidget* const* slot = const_cast<CalculatorWindow*>(this)->keypadSlot(system);
    return slot ? *slot : nullptr;
}

std::vector<QWidget*> CalculatorWindow::keypads() const {
    std::vector<QWidget*> pads;
    for (const SystemRow& row : systemRows())
        if (QWidget* pad = keypadWindow(row.system)) pads.push_back(pad);
    return pads;
}

void CalculatorWindow::openKeypad(NumerelSystem system) {
    QWidget** slot = keypadSlot(system);
    if (!slot) return;
    if (!*slot) {
        if (system == NumerelSystem::Custom) {
            *slot = createCustomPad();
        } else {
            FixedKeypad* pad = nullptr;
            if (system == NumerelSystem::Enochian) pad = new EnochianKeypad(this);
            if (system == NumerelSystem::Greek) pad = new GreekKeypad(this);
            if (system == NumerelSystem::Hebrew) pad = new HebrewKeypad(this);
            connect(pad, &FixedKeypad::keyPressed, this, [this, pad](int index) {
                // The key's own letter when the loaded table counts it, else its transliteration.
                const FixedKeyDescription& key = pad->layout().keys[static_cast<size_t>(index)];
                const std::string insertion = keyInsertion(pad->layout().rule, key.caption, key.picture, state.Table);
                keypadKey(QString::fromStdString(insertion), QString::fromUtf8(key.caption.data(), static_cast<qsizetype>(key.caption.size())));
            });
            connect(pad, &FixedKeypad::closed, this, &CalculatorWindow::keypadClosed);
            *slot = pad;
        }
        // Placed again once the window manager has framed it.
        whenFrameKnown(**slot, [this] { placeKeypads(); });
        keepClearOfDialogs(**slot);
    }
    placeKeypadBelow(**slot, *this, {ZelD});
    (*slot)->show();
    // A keypad wider or taller than the last one may come over an opened window.
    makeWay();
    activateWindow();
    raise();
}

QWidget* CalculatorWindow::createCustomPad() {
    auto* pad = new CustomKeypad(prompts, [this] { return state.DataPath; }, this);
    connect(pad, &CustomKeypad::keyPressed, this, [this](const QString& insertion) {
        // At the end, whatever the caret; the description is left alone.
        AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
        returnToInput();
    });
    connect(pad, &CustomKeypad::closed, this, &CalculatorWindow::keypadClosed);
    return pad;
}

void CalculatorWindow::hideKeypads() {
    for (QWidget* pad : keypads()) pad->hide();
}

void CalculatorWindow::placeKeypads() {
    for (QWidget* pad : keypads())
        if (pad->isVisible()) placeKeypadBelow(*pad, *this, {ZelD});
}

void CalculatorWindow::keypadClosed() {
    show();
    raise();
    activateWindow();
}

void CalculatorWindow::keypadKey(const QString& insertion, const QString& caption) {
    if (KeypadTypesInCompare && ShownCompare && ShownCompare->isVisible()) {
        ShownCompare->typeIntoWord(insertion);
        return;
    }
    // The letters go at the end, whatever the caret; the names follow the description.
    AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
    Descr->setText(Descr->text() + QLatin1Char(' ') + caption);
    returnToInput();
}

void CalculatorWindow::returnToInput() {
    // Typing goes on after the inserted letters.
    AlphaSource->moveCursor(QTextCursor::End);
    AlphaSource->setFocus();
    activateWindow();
    raise();
}

}  // namespace numerel
