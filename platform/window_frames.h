#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include <QSize>

#include "platform/window_placement.h"

class QWidget;

// Top-level windows as boxes for the placement arithmetic: their frames as
// the window manager draws them, and the screen they are on.
namespace numerel {

// What the window manager's frame adds around the window. Until the window
// has been framed (before its first showing, and for a moment after it)
// the margins are not known: then those of `like`, a window already framed
// on the same desktop, stand in for them, or none.
FrameMargins frameMarginsOf(const QWidget& window, const QWidget* like = nullptr);
// The window's outer box as the window manager draws it now.
WindowBox frameBoxOf(const QWidget& window);
// The window's outer box with these margins around its client box.
WindowBox frameBoxOf(const QWidget& window, const FrameMargins& margins);
// The frames of those windows that exist and are showing.
std::vector<WindowBox> visibleFrames(std::initializer_list<const QWidget*> windows);
std::vector<WindowBox> visibleFrames(const std::vector<const QWidget*>& windows);
// The free area of the screen the window is on (the primary screen when it
// is on none).
WindowBox availableScreenOf(const QWidget& window);
// Moves and sizes the window so that its frame is `frame`. A window of
// fixed size keeps its size.
void setFrameBox(QWidget& window, const WindowBox& frame, const FrameMargins& margins);

// How a window's frame is watched after each showing: checked every
// `checkMilliseconds`; the frame is known once the window manager has
// framed the window or, where none frames it, once the window shows on the
// screen; it has settled once it stayed the same for `restChecks` checks
// after that. `mostChecks` ends the watch of a desktop that keeps moving
// the window.
struct FrameWatchTimes {
    int checkMilliseconds = 20;
    int restChecks = 10;
    int mostChecks = 100;
};

// Runs `place` once the window's frame is known after each showing, and
// again whenever the frame changes until it has settled, so that a place
// worked out from guessed margins, or from a frame the desktop was still
// settling, is put right.
void whenFrameKnown(QWidget& window, std::function<void()> place, FrameWatchTimes times = {});
// Runs `place` once after each showing, when the desktop has settled the
// window where it stays.
void whenFrameSettled(QWidget& window, std::function<void()> place, FrameWatchTimes times = {});
// Runs `place` whenever the window has moved or changed its size, once the
// events queued with the change have been handled: a move and a resize that
// come in one step, or in several, are placed for once, from where the
// window ended up. (A window manager often reports the new size before the
// new place; a placement read at the size change alone would start from the
// old place.)
// With `restMilliseconds`, only once the window has rested that long.
void whenMovedOrResized(QWidget& window, std::function<void()> place, int restMilliseconds = 0);

// Marks a window that dialogs and help keep clear of even where the screen
// has no room for them elsewhere (the calculator, its keypads and its
// decisions: what the user types and reads through).
void keepClearOfDialogs(QWidget& window);

// Places the window beside the one that opened it, on the right where that
// is free, wholly on the screen and off the program's other windows where
// there is room; where there is none, still off the opener and the windows
// marked above where it can. Until the window has been framed, the opener's margins
// stand in for its own.
// A window that may shrink (`smallest` not empty: its least client size)
// is made smaller rather than cover a window.
void placeBeside(QWidget& window, const QWidget& opener, QSize smallest = {});
// The same, and again once the window manager has framed it after each
// showing (the window is kept beside the opener named last).
void keepBeside(QWidget& window, const QWidget& opener, QSize smallest = {});

}  // namespace numerel
