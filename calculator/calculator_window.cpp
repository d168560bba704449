#include "calculator/calculator_window.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSessionManager>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include "core/checked_int.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/text.h"
#include "maintenance/utilities_window.h"
#include "platform/desktop.h"
#include "platform/kept_copies_offer.h"
#include "platform/prompts.h"
#include "platform/settings_file.h"
#include "platform/text_encoding.h"
#include "platform/window_frames.h"
#include "windows/compare_window.h"
#include "windows/search_texts_window.h"
#include "windows/decisions_window.h"
#include "windows/number_panel.h"
#include "windows/number_window.h"

namespace numerel {

InputField::InputField(QWidget* parent) : QPlainTextEdit(parent) {}

void InputField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

CalculatorWindow::CalculatorWindow(Workspace& workspace, Prompts& prompts, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent),
      state(workspace),
      prompts(prompts),
      desktop(desktop),
      // A gesture is over once the event loop turns again.
      CloseRequests([this](std::function<void()> run) { QTimer::singleShot(0, this, std::move(run)); }) {
    setObjectName(QStringLiteral("frmNumerel"));
    state.setDialogParent(this);
    connect(&state, &Workspace::busyBegins, this, &CalculatorWindow::busyBegins);
    connect(&state, &Workspace::busyEnds, this, &CalculatorWindow::busyEnds);
    connect(&state, &Workspace::message, this, &CalculatorWindow::PanelMsg);
    connect(&state, &Workspace::captionTable, this, &CalculatorWindow::setCaption);
    connect(&state, &Workspace::tableLoaded, this, [this] {
        CasePanel->setText(state.Table.CaseSensitive ? QStringLiteral("Case Sensitive") : QString());
    });
    connect(&state, &Workspace::tableListsMoved, this, &CalculatorWindow::rebuildSelectTableMenu);
    connect(&state, &Workspace::totalsChanged, this, &CalculatorWindow::showTotals);
    // With Auto Add, Calc stores: there is no Save button.
    connect(&state, &Workspace::optionChanged, this, [this](Workspace::Option option) {
        if (option == Workspace::Option::AutoAdd) btnCAddWord->setVisible(!state.addWordOnCalc());
    });
    connect(&state, &Workspace::wordListChanged, this,
            [this](const std::string& file) { CompareIndexes.markChanged(file); });
    // A logout saves as the exit does, and may be kept back by the user
    // when the words cannot be saved.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!sessionEnds(manager.allowsInteraction())) manager.cancel();
        manager.release();
    });
    createControls();
    connect(AlphaSource, &QPlainTextEdit::textChanged, this, &CalculatorWindow::calculateAsTyped);
    createToolBar();
    createMenus();
    FormCreate();
    keepClearOfDialogs(*this);
    whenFrameKnown(*this, [this] { placeCompanions(); });
    // Moved or resized by the user or the window manager, in one step or in
    // several: placed from where the calculator ends up.
    whenMovedOrResized(*this, [this] { placeCompanions(); });
    // The opened windows make way once the calculator has come to rest, not
    // at every step of a drag or of a maximise and restore.
    whenMovedOrResized(*this, [this] { makeWay(); }, kMakeWayMilliseconds);
    whenFrameSettled(*this, [this] { calculatorSettled(); });
}

CalculatorWindow::~CalculatorWindow() {
    // The Compare window goes first: it tells the calculator when its
    // reading of the word lists ends, which may be now.
    delete ShownCompare.data();
    delete ShownSearchTexts.data();
    // The keypads belong to the calculator and go with it.
    for (QWidget* pad : keypads()) delete pad;
}

// ---------------------------------------------------------------- start and end

void CalculatorWindow::FormCreate() {
    readSettings();
}

void CalculatorWindow::readSettings() {
    const CalculatorSettings s = state.readSettings();

    // A window that would open off every screen comes back to its default
    // place; one partly off the screen, or larger than it, is brought onto
    // it, title bar first (its frame is checked again once it is known).
    QRect bounds(s.Left, s.Top, s.Width, s.Height);
    const QScreen* screen = QGuiApplication::screenAt(bounds.center());
    if (!screen) {
        const CalculatorSettings fresh;
        bounds = QRect(fresh.Left, fresh.Top, fresh.Width, fresh.Height);
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        const QRect available = screen->availableGeometry();
        const WindowBox fitted =
            fitOnScreen({bounds.x(), bounds.y(), bounds.width(), bounds.height()},
                        {available.x(), available.y(), available.width(), available.height()});
        bounds = QRect(fitted.left, fitted.top, fitted.width, fitted.height);
    }
    move(bounds.topLeft());
    resize(bounds.size());

    state.applySettings(s);
    if (s.NewVersion) prompts.information(this, QStringLiteral("Thank you for trying this new version!"));
    applyOptions(s.ShowTools);
    // A stored height too small for one line of the input font is raised to one line.
    const int inputHeight = std::max(s.InputWindowSize, inputLineHeight());
    AlphaSource->setFixedHeight(inputHeight);
    AlphaSource->setMinimumHeight(inputLineHeight());
    AlphaSource->setMaximumHeight(QWIDGETSIZE_MAX);
    Splitter1->setSizes({inputHeight, std::max(panCalc->minimumHeight(), s.Height)});
}

int CalculatorWindow::inputLineHeight() const {
    const int margin = static_cast<int>(std::ceil(AlphaSource->document()->documentMargin()));
    return QFontMetrics(AlphaSource->font()).lineSpacing() + 2 * margin + 2 * AlphaSource->frameWidth();
}

void CalculatorWindow::applyOptions(bool showTools) {
    btnCAddWord->setVisible(!state.addWordOnCalc());
    Toolbar->setVisible(showTools);
    QFont font(state.inputFontName());
    font.setPointSize(state.inputFontSize());
    AlphaSource->setFont(font);
    AlphaSource->setMinimumHeight(inputLineHeight());
}

void CalculatorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Shown) return;
    Shown = true;
    FormShow();
}

void CalculatorWindow::FormShow() {
    offerKeptCopies(prompts, this);
    state.pointTableListsAt(state.DataPath);
    state.procLoadEvalTableAtStart();
    // The keypad of the active table's system opens with it.
    for (const SystemRow* row : systemsBy(&SystemRow::comparedPlace)) {
        if (row->hasKeypad() && state.ActiveTable == state.systemTable(row->system)) openKeypad(row->system);
    }
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    // The add-on's run keeps the calculator open; otherwise the close sequence answers, once a gesture.
    if (!AddOnRunning && CloseRequests.close([this] { return FormClose(); })) event->accept();
    else event->ignore();
}

bool CalculatorWindow::sessionEnds(bool mayAsk) {
    return CloseRequests.sessionEnds([this, mayAsk] {
        if (mayAsk) return FormClose();
        // No message may show: the words are written if they can be, silently.
        writeSettings();
        state.saveWithoutMessages();
        return true;
    });
}

bool CalculatorWindow::FormClose() {
    writeSettings();
    return state.saveBeforeClose();
}

bool CalculatorWindow::writeSettings() {
    if (ShownCompare) state.keepCompareWords(ShownCompare->ownWords());
    if (ShownSearchTexts) state.keepSearchTexts(ShownSearchTexts->choice());
    CalculatorSettings s = state.settingsToWrite();
    const QRect frame = frameGeometry();
    s.Top = frame.top();
    s.Left = frame.left();
    s.Width = width();
    s.Height = height();
    s.ShowTools = !Toolbar->isHidden();
    s.InputWindowSize = AlphaSource->height();
    return state.writeSettings(s);
}

QFont CalculatorWindow::inputFont() const { return AlphaSource->font(); }

void CalculatorWindow::setInputFont(const QFont& font) {
    AlphaSource->setFont(font);
    AlphaSource->setMinimumHeight(inputLineHeight());
    state.setInputFont(font.family(), font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize());
}

bool CalculatorWindow::toolBarVisible() const { return !Toolbar->isHidden(); }

void CalculatorWindow::setToolBarVisible(bool visible) { Toolbar->setVisible(visible); }

void CalculatorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void CalculatorWindow::FormResize() {
    // The description reaches the right edge, as the input field does.
    Descr->resize(std::max(40, panCalc->width() - Descr->x() - 8), Descr->height());
    placeCompanions();
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The panel gets its new width after the window's resize handling.
    if (watched == panCalc && event->type() == QEvent::Resize) FormResize();
    // Typing in the input makes it the keypads' target again.
    if (watched == AlphaSource && event->type() == QEvent::KeyPress) KeypadTypesInCompare = false;
    if ((watched == NumberSource || watched == EdTot) && event->type() == QEvent::MouseButtonDblClick) {
        openNumberProperties();
        if (watched == EdTot) NumberWindow->showRunningTotal();
        else NumberWindow->showWordTotal();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CalculatorWindow::event(QEvent* event) {
    // The hint of the control under the mouse shows in the message panel.
    if (event->type() == QEvent::StatusTip) {
        MessagePanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------- busy state and status

void CalculatorWindow::busyBegins() {
    if (!busyCursor_) busyCursor_.emplace();
}

void CalculatorWindow::busyEnds() {
    busyCursor_.reset();
    AlphaSource->setFocus();
    AlphaSource->selectAll();
    PanelMsg({});
    rebuildSelectTableMenu();
}

void CalculatorWindow::PanelMsg(const QString& text) {
    MessagePanel->setText(text);
    // Long commands hold the event loop; the text is painted at once.
    panStat->repaint();
}

void CalculatorWindow::setCaption(const std::string& table) {
    setWindowTitle(table.empty() ? QStringLiteral("Numerel")
                                 : QStringLiteral("Numerel [%1]").arg(shownText(fileNameOf(table))));
}

// ---------------------------------------------------------------- Calc, Save, CE, CA

void CalculatorWindow::showTotals(int32_t wordTotal, int32_t runningTotal) {
    NumberSource->setText(QString::number(wordTotal));
    NumberSource->setToolTip(numberPropertiesTip(QStringLiteral("Word total"), wordTotal));
    NumberSource->setAccessibleDescription(numberPropertiesText(wordTotal));
    // Named with its number, so that a screen reader reads it out.
    NumberSource->setAccessibleName(QStringLiteral("Word total %1").arg(wordTotal));
    EdTot->setText(QString::number(runningTotal));
    EdTot->setToolTip(numberPropertiesTip(QStringLiteral("Running total"), runningTotal));
    EdTot->setAccessibleDescription(numberPropertiesText(runningTotal));
    if (NumberWindow) NumberWindow->setTotals(wordTotal, runningTotal);
}

void CalculatorWindow::tellNewTotal() {
    // After Calc a screen reader hears the total: the field's name is told
    // again, and the input, which keeps the keyboard after Enter, describes
    // it. Totals shown while typing are not told, key by key.
    const QString named = NumberSource->accessibleName();
    desktop.tellScreenReader(*NumberSource, Desktop::Spoken::Name, named);
    desktop.tellScreenReader(*AlphaSource, Desktop::Spoken::Description, named);
}

void CalculatorWindow::calculate() {
    const Calculation done = state.calculate(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()));
    if (!done.ran) return;
    if (done.runningTotalOverflow) throw IntegerOverflow();
    tellNewTotal();
    if (ZelD) ZelD->appendDecisions(done.decisions);
    // After the busy state, whose end clears the message panel.
    if (done.storeTried && !done.stored) PanelMsg(done.storeRefusal);
    else if (done.digitsLeftOut) PanelMsg(QStringLiteral("Digits left out: no [count numbers] note"));
}

void CalculatorWindow::calculateAsTyped() {
    if (!state.calculateAsYouType() || state.Busy) return;
    const QString input = AlphaSource->toPlainText();
    if (input.isEmpty()) {
        state.showTypedTotal(0);
        if (ZelD) ZelD->dropTypedDecisions();
        return;
    }
    DecisionLog log;
    try {
        state.showTypedTotal(state.evaluateTyped(typedToBytes(input), typedToBytes(Descr->text()), log));
    } catch (const NumerelError& error) {
        // Said in the status bar: a box at every key would stop the typing.
        PanelMsg(QString::fromStdString(error.what()));
        if (ZelD) ZelD->dropTypedDecisions();
        return;
    }
    if (ZelD) ZelD->showTypedDecisions(std::move(log));
}

void CalculatorWindow::saveWord() {
    if (state.Busy) return;
    if (!state.addWordOnCalc()) calculate();
    bool stored = true;
    {
        const BusyScope busy(state);
        stored = state.storeShownWord(typedToBytes(AlphaSource->toPlainText()), typedToBytes(Descr->text()));
    }
    if (!stored) PanelMsg(state.lastStoreRefusal());
}

void CalculatorWindow::clearEntry() {
    state.clearEntry();
    AlphaSource->clear();
    Descr->clear();
    AlphaSource->setFocus();
    AlphaSource->ensureCursorVisible();
}

void CalculatorWindow::clearAll() {
    state.clearAll();
    AlphaSource->clear();
    Descr->clear();
    if (ZelD) ZelD->clearDecisions();
    AlphaSource->setFocus();
    AlphaSource->ensureCursorVisible();
}

// ---------------------------------------------------------------- clipboard

void CalculatorWindow::inputMenuAboutToShow() {
    const bool selected = AlphaSource->textCursor().hasSelection();
    PopupCut->setEnabled(selected);
    PopupCopy->setEnabled(selected);
    PopupPaste->setEnabled(!desktop.clipboardText().isEmpty());
}

void CalculatorWindow::cutSelection() {
    QTextCursor cursor = AlphaSource->textCursor();
    if (!cursor.hasSelection()) return;
    desktop.setClipboardText(cursor.selectedText());
    cursor.removeSelectedText();
}

void CalculatorWindow::copySelection() {
    const QTextCursor cursor = AlphaSource->textCursor();
    if (cursor.hasSelection()) desktop.setClipboardText(cursor.selectedText());
}

void CalculatorWindow::pasteText() {
    const QString text = desktop.clipboardText();
    if (!text.isEmpty()) AlphaSource->insertPlainText(text);
}

void CalculatorWindow::selectAllText() { AlphaSource->selectAll(); }

}  // namespace numerel
