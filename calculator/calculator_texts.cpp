// The calculator's Search Texts window: opened beside it, and the finds it
// calculates in their tables.
#include "calculator/calculator_window.h"

#include <QLineEdit>

#include "platform/text_encoding.h"
#include "windows/decisions_window.h"
#include "windows/search_texts_window.h"

namespace numerel {

void CalculatorWindow::openSearchTexts() {
    if (ShownSearchTexts) {
        ShownSearchTexts->show();
        ShownSearchTexts->raise();
        ShownSearchTexts->activateWindow();
        return;
    }
    // Not modal: the calculator, its keypads and the other windows stay usable.
    auto* window = new SearchTextsWindow(state, prompts, desktop, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShownSearchTexts = window;
    connect(window, &SearchTextsWindow::hint, &state, &Workspace::PanelMsg);
    connect(window, &SearchTextsWindow::findChosen, this, &CalculatorWindow::calculateFound);
    connect(&state, &Workspace::tableLoaded, window, &SearchTextsWindow::activeTableChanged);
    placeOpenedWindow(*window);
    window->show();
}

SearchTextsWindow* CalculatorWindow::searchTextsWindow() const { return ShownSearchTexts; }

void CalculatorWindow::searchTotalInText(int32_t total, const std::string& tablePath) {
    openSearchTexts();
    ShownSearchTexts->searchTotalInTable(total, tablePath);
}

void CalculatorWindow::calculateFound(const QString& words, const std::string& tablePath) {
    // Calculated on its own table, so that its total is the one found.
    if (!makeTableActive(tablePath)) return;
    AlphaSource->setPlainText(words);
    Descr->clear();
    if (ZelD && !ZelD->isVisible()) ZelD->show();
    calculate();
}

}  // namespace numerel
