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

void TfrmNumerel::runSystem(NumerelSystem system) {
    if (state.Busy) return;
    // A refused switch leaves the keypads as they were.
    if (!state.switchToSystem(system)) return;
    hideKeypads();
    if (system != NumerelSystem::English) openKeypad(system);
}

void TfrmNumerel::rebuildSelectTableMenu() {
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

void TfrmNumerel::selectTable(const std::string& fileName) {
    // A table of a system's name runs that system, which loads its table.
    if (const std::optional<NumerelSystem> system = state.systemMatching(fileName)) {
        runSystem(*system);
        return;
    }
    state.ActiveTable = joinPath(state.DataPath, fileName);
    state.procLoadEvalTable();
}

void TfrmNumerel::setKeypadTable(NumerelSystem system) { state.setKeypadTable(system); }

void TfrmNumerel::changeFolder() { state.changeFolder(); }

// ---------------------------------------------------------------- keypads

QWidget* TfrmNumerel::keypadWindow(NumerelSystem system) const {
    switch (system) {
        case NumerelSystem::Enochian: return EnochianPad;
        case NumerelSystem::Greek: return GreekPad;
        case NumerelSystem::Hebrew: return HebrewPad;
        case NumerelSystem::Custom: return CustomPad;
        case NumerelSystem::English: break;
    }
    return nullptr;
}

void TfrmNumerel::openKeypad(NumerelSystem system) {
    QWidget** slot = nullptr;
    switch (system) {
        case NumerelSystem::Enochian: slot = &EnochianPad; break;
        case NumerelSystem::Greek: slot = &GreekPad; break;
        case NumerelSystem::Hebrew: slot = &HebrewPad; break;
        case NumerelSystem::Custom: slot = &CustomPad; break;
        case NumerelSystem::English: return;
    }
    if (!*slot) {
        if (system == NumerelSystem::Custom) {
            *slot = createCustomPad();
        } else {
            FixedKeypad* pad = nullptr;
            if (system == NumerelSystem::Enochian) pad = new TfrmPadEnoch(this);
            if (system == NumerelSystem::Greek) pad = new TfrmPadGreek(this);
            if (system == NumerelSystem::Hebrew) pad = new TfrmPadHeb(this);
            connect(pad, &FixedKeypad::keyPressed, this, [this, pad](int index) {
                // The key's own letter when the loaded table counts it, else its transliteration.
                const FixedKeyDescription& key = pad->layout().keys[static_cast<size_t>(index)];
                const std::string insertion = keyInsertion(pad->layout().rule, key.caption, key.picture, state.Table);
                keypadKey(QString::fromStdString(insertion), QString::fromUtf8(key.caption.data(), static_cast<qsizetype>(key.caption.size())));
            });
            connect(pad, &FixedKeypad::closed, this, &TfrmNumerel::keypadClosed);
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

QWidget* TfrmNumerel::createCustomPad() {
    auto* pad = new TfrmPadCust(prompts, [this] { return state.DataPath; }, this);
    connect(pad, &TfrmPadCust::keyPressed, this, [this](const QString& insertion) {
        // At the end, whatever the caret; the description is left alone.
        AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
        returnToInput();
    });
    connect(pad, &TfrmPadCust::closed, this, &TfrmNumerel::keypadClosed);
    return pad;
}

void TfrmNumerel::hideKeypads() {
    for (QWidget* pad : {HebrewPad, GreekPad, EnochianPad, CustomPad})
        if (pad) pad->hide();
}

void TfrmNumerel::placeKeypads() {
    for (QWidget* pad : {HebrewPad, GreekPad, EnochianPad, CustomPad})
        if (pad && pad->isVisible()) placeKeypadBelow(*pad, *this, {ZelD});
}

void TfrmNumerel::keypadClosed() {
    show();
    raise();
    activateWindow();
}

void TfrmNumerel::keypadKey(const QString& insertion, const QString& caption) {
    if (KeypadTypesInCompare && CompareWindow && CompareWindow->isVisible()) {
        CompareWindow->typeIntoWord(insertion);
        return;
    }
    // The letters go at the end, whatever the caret; the names follow the description.
    AlphaSource->setPlainText(AlphaSource->toPlainText() + insertion);
    Descr->setText(Descr->text() + QLatin1Char(' ') + caption);
    returnToInput();
}

void TfrmNumerel::returnToInput() {
    // Typing goes on after the inserted letters.
    AlphaSource->moveCursor(QTextCursor::End);
    AlphaSource->setFocus();
    activateWindow();
    raise();
}

}  // namespace numerel
