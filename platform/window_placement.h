#pragma once

#include <vector>

// Where windows go on the screen, as plain arithmetic on boxes: the frame
// of a window is its outer box, title bar and border included; the client
// box is what the program draws. Nothing here needs a window.
namespace numerel {

struct WindowBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }    // one past the last column
    int bottom() const { return top + height; }   // one past the last row
    bool covers(const WindowBox& other) const;    // the two share a pixel
    bool contains(const WindowBox& other) const;  // other lies wholly inside
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// What a window manager's frame adds on each side of the client box.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The gap between a window and the one it is placed beside.
inline constexpr int kWindowGap = 4;

WindowBox clientOf(const WindowBox& frame, const FrameMargins& margins);
WindowBox frameOf(const WindowBox& client, const FrameMargins& margins);

// A frame moved onto the screen: wholly on it where it fits; a frame taller
// or wider than the screen is cut to the screen, so its title bar and its
// left edge stay where the user can reach them.
WindowBox fitOnScreen(WindowBox frame, const WindowBox& screen);

// Directly under the host's frame, the same left edge, kWindowGap below.
WindowBox belowOf(const WindowBox& host, int width, int height);
// Beside the host's frame on its right, kWindowGap away, with the host's
// top and outer height.
WindowBox besideOf(const WindowBox& host, int width);

// Right of the host's frame and of the frames docked beside it (those that
// share rows with it), kWindowGap away, with the host's top.
WindowBox besideAll(const WindowBox& host, const std::vector<WindowBox>& docked, int width, int height);
// Whether the frame shares a pixel with one of `others`.
bool coversAny(const WindowBox& frame, const std::vector<WindowBox>& others);

// The place for a window whose frame would best be `wanted`: there when it
// is wholly on the screen and covers none of `others`. Otherwise, where
// `wanted` lies right of or below the first of `others`, the same place on
// its other side (left, above) when that is free; otherwise the free place
// nearest to `wanted` lined up beside, under or above one of `others`;
// failing that, the nearest of those places or of `wanted` slid along the
// screen's edges that is free; and when none is, the one of those places
// that covers least of `others` (a window larger than the screen is cut to it).
WindowBox placeFrame(const WindowBox& wanted, const WindowBox& screen, const std::vector<WindowBox>& others);
// As above, where covering one of `others` is worse than covering any of
// `lesser`: a place free of both where there is one, else a place free of
// `others` (the one placeFrame finds among them alone), and only when
// there is none of those, the place covering least of them all.
WindowBox placeFrame(const WindowBox& wanted, const WindowBox& screen, const std::vector<WindowBox>& others,
                     const std::vector<WindowBox>& lesser);
// As above, for a window that may be made smaller, down to smallestWidth x
// smallestHeight: where at its size it would cover a window, the largest
// area (each side shrunk in steps) at which it covers none; failing that,
// one that covers none of `others`, at its size where it can.
WindowBox placeFrame(const WindowBox& wanted, int smallestWidth, int smallestHeight, const WindowBox& screen,
                     const std::vector<WindowBox>& others, const std::vector<WindowBox>& lesser);

}  // namespace numerel
