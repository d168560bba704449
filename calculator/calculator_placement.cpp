#include <QApplication>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "calculator/calculator_window.h"
#include "maintenance/utilities_window.h"
#include "platform/window_frames.h"
#include "platform/window_placement.h"
#include "windows/compare_window.h"
#include "windows/decisions_window.h"
#include "windows/number_window.h"
#include "windows/search_texts_window.h"

// Where the calculator puts its windows: the decisions window and the
// keypads beside and below it, the windows it opens where they cover none
// of those, again whenever it moves or resizes.
namespace numerel {

std::vector<const QWidget*> CalculatorWindow::companionGroup() const {
    std::vector<const QWidget*> group{this, ZelD};
    for (const QWidget* pad : keypads()) group.push_back(pad);
    return group;
}

void CalculatorWindow::placeCompanions() {
    if (ZelD && ZelD->isVisible()) ZelD->dock();
    placeKeypads();
}

void CalculatorWindow::makeWay() {
    // A calculator that fills the screen leaves no place free of it: the
    // opened windows stay where the user had them until it is restored.
    if (isMaximized() || isFullScreen()) return;
    const std::vector<WindowBox> group = visibleFrames(companionGroup());
    for (QWidget* window : {static_cast<QWidget*>(ZelU), static_cast<QWidget*>(ShownCompare.data()),
                            static_cast<QWidget*>(NumberWindow), static_cast<QWidget*>(ShownSearchTexts.data())})
        if (window && window->isVisible() && coversAny(frameBoxOf(*window), group)) placeAside(*window);
}

void CalculatorWindow::calculatorSettled() {
    const WindowBox frame = frameBoxOf(*this);
    const WindowBox fitted = fitOnScreen(frame, availableScreenOf(*this));
    if (fitted == frame) return;
    // The decisions window and the keypads follow when the window system
    // has moved the window.
    setFrameBox(*this, fitted, frameMarginsOf(*this));
}

void CalculatorWindow::placeAside(QWidget& window) {
    // The calculator first: the other side of it is tried before places elsewhere.
    const std::vector<const QWidget*> grouped = companionGroup();
    const std::vector<WindowBox> group = visibleFrames(grouped);
    // Every other window of the program that shows (help, result grids among them).
    std::vector<WindowBox> openedFrames;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && std::find(grouped.begin(), grouped.end(), other) == grouped.end())
            openedFrames.push_back(frameBoxOf(*other));
    const FrameMargins margins = frameMarginsOf(window, this);
    const WindowBox own = frameBoxOf(window, margins);
    const WindowBox screen = availableScreenOf(*this);
    const WindowBox wanted = besideAll(frameBoxOf(*this), group, own.width, own.height);
    if (&window != static_cast<QWidget*>(ShownCompare.data()) && &window != static_cast<QWidget*>(ShownSearchTexts.data())) {
        setFrameBox(window, placeFrame(wanted, screen, group, openedFrames), margins);
        return;
    }
    // The grids of Compare and Search Texts scroll: rather than cover the calculator's
    // windows it is made smaller, as far as its controls allow. Placed
    // again, it starts from the size it opened at, so that a window made
    // small where there was little room grows back where there is more.
    // Down to two thirds of that size (its grid still shows a few tables and
    // words) it may shrink to keep off the other windows too; below that
    // only to keep off the calculator's.
    if (!window.property("openedSize").isValid()) window.setProperty("openedSize", window.size());
    const QSize opened = window.property("openedSize").toSize();
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize()).boundedTo(opened);
    const QSize readable = least.expandedTo(opened * 2 / 3).boundedTo(opened);
    const WindowBox full = frameOf({0, 0, opened.width(), opened.height()}, margins);
    const WindowBox wantedFull{wanted.left, wanted.top, full.width, full.height};
    WindowBox placed = wantedFull;
    for (const QSize& smallest : {readable, least}) {
        const WindowBox floor = frameOf({0, 0, smallest.width(), smallest.height()}, margins);
        placed = placeFrame(wantedFull, floor.width, floor.height, screen, group, openedFrames);
        if (!coversAny(placed, group)) break;
    }
    setFrameBox(window, placed, margins);
}

void CalculatorWindow::placeOpenedWindow(QWidget& window) {
    placeAside(window);
    // Watched once for the whole life of the window.
    if (window.property("placedAside").toBool()) return;
    window.setProperty("placedAside", true);
    whenFrameKnown(window, [this, &window] { placeAside(window); });
}

}  // namespace numerel
