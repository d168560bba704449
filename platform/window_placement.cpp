/*
 * Works out where a window's frame can go on a screen without covering other windows, by integer
 * arithmetic on boxes and without shared state. The placeFrame taking a single list does the
 * search; the one with a lesser list runs it on both lists together, then on the important one
 * alone. The one with smallest sizes calls both again with shrunken boxes. Callers put the window
 * that the wanted place was worked out from first in others, as placeBeside does with the opener,
 * since the search mirrors the place around that entry.
 */
#include "platform/window_placement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace numerel {

// The comparisons are strict, so boxes that only share an edge do not cover each other, and a box
// without area neither covers nor is covered.
bool WindowBox::covers(const WindowBox& other) const {
    return width > 0 && height > 0 && other.width > 0 && other.height > 0 && left < other.right() &&
           other.left < right() && top < other.bottom() && other.top < bottom();
}

// Shared edges count as inside, so a frame flush with the screen's edge is still on the screen.
bool WindowBox::contains(const WindowBox& other) const {
    return other.left >= left && other.top >= top && other.right() <= right() && other.bottom() <= bottom();
}

// Undoes frameOf for the same margins. Nothing is clamped: a frame narrower than its margins gives
// a negative width.
WindowBox clientOf(const WindowBox& frame, const FrameMargins& margins) {
    return {frame.left + margins.left, frame.top + margins.top, frame.width - margins.left - margins.right,
            frame.height - margins.top - margins.bottom};
}

WindowBox frameOf(const WindowBox& client, const FrameMargins& margins) {
    return {client.left - margins.left, client.top - margins.top, client.width + margins.left + margins.right,
            client.height + margins.top + margins.bottom};
}

WindowBox fitOnScreen(WindowBox frame, const WindowBox& screen) {
    // The size is cut before the place is clamped: otherwise a frame wider than the screen would
    // give std::clamp an upper bound below its lower one, which is undefined.
    frame.width = std::min(frame.width, screen.width);
    frame.height = std::min(frame.height, screen.height);
    frame.left = std::clamp(frame.left, screen.left, screen.right() - frame.width);
    frame.top = std::clamp(frame.top, screen.top, screen.bottom() - frame.height);
    return frame;
}

WindowBox belowOf(const WindowBox& host, int width, int height) {
    return {host.left, host.bottom() + kWindowGap, width, height};
}

WindowBox besideOf(const WindowBox& host, int width) {
    return {host.right() + kWindowGap, host.top, width, host.height};
}

WindowBox besideAll(const WindowBox& host, const std::vector<WindowBox>& docked, int width, int height) {
    int right = host.right();
    // Only docked frames sharing some of the host's rows push the place to the right; one that
    // starts exactly at the host's bottom does not.
    for (const WindowBox& frame : docked)
        if (frame.top < host.bottom() && frame.bottom() > host.top) right = std::max(right, frame.right());
    return {right + kWindowGap, host.top, width, height};
}

bool coversAny(const WindowBox& frame, const std::vector<WindowBox>& others) {
    return std::any_of(others.begin(), others.end(), [&](const WindowBox& o) { return frame.covers(o); });
}

WindowBox placeFrame(const WindowBox& wanted, const WindowBox& screen, const std::vector<WindowBox>& others,
                     const std::vector<WindowBox>& lesser) {
    std::vector<WindowBox> all = others;
    all.insert(all.end(), lesser.begin(), lesser.end());
    const WindowBox amongAll = placeFrame(wanted, screen, all);
    // The search may have fallen back to a place that covers something. That is accepted here as
    // long as only lesser windows are covered.
    if (!coversAny(amongAll, others)) return amongAll;
    const WindowBox amongOthers = placeFrame(wanted, screen, others);
    if (screen.contains(amongOthers) && !coversAny(amongOthers, others)) return amongOthers;
    return amongAll;
}

WindowBox placeFrame(const WindowBox& wanted, int smallestWidth, int smallestHeight, const WindowBox& screen,
                     const std::vector<WindowBox>& others, const std::vector<WindowBox>& lesser) {
    std::vector<WindowBox> all = others;
    all.insert(all.end(), lesser.begin(), lesser.end());
    const WindowBox full = placeFrame(wanted, screen, others, lesser);
    if (!coversAny(full, all)) return full;

    // A smallest size above the wanted one would make the steps below grow the window, so it is
    // capped and that side then keeps its size.
    smallestWidth = std::min(smallestWidth, wanted.width);
    smallestHeight = std::min(smallestHeight, wanted.height);
    // Each side in steps from its size to its smallest, the largest area first.
    constexpr int kSteps = 16;
    std::vector<std::pair<int, int>> sizes;
    // From 800x600 down to 480x280 each step takes 20 off a side, so 780x600 (468000) is tried
    // before 800x580 (464000). Full width has its own loop from step 1, which leaves out the full
    // size already tried above.
    for (int across = 1; across <= kSteps; ++across)
        for (int down = 0; down <= kSteps; ++down)
            sizes.emplace_back(wanted.width - (wanted.width - smallestWidth) * across / kSteps,
                               wanted.height - (wanted.height - smallestHeight) * down / kSteps);
    for (int down = 1; down <= kSteps; ++down)
        sizes.emplace_back(wanted.width, wanted.height - (wanted.height - smallestHeight) * down / kSteps);
    std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return static_cast<long>(a.first) * a.second > static_cast<long>(b.first) * b.second;
    });
    // Smaller and free of every window; else at its size off `others`;
    // else smaller and off `others`.
    for (const auto& [width, height] : sizes) {
        const WindowBox placed = placeFrame({wanted.left, wanted.top, width, height}, screen, all);
        // placeFrame returns a box even when nothing is free, so each result has to be checked
        // before it is taken.
        if (screen.contains(placed) && !coversAny(placed, all)) return placed;
    }
    if (!coversAny(full, others)) return full;
    for (const auto& [width, height] : sizes) {
        const WindowBox placed = placeFrame({wanted.left, wanted.top, width, height}, screen, others, lesser);
        if (screen.contains(placed) && !coversAny(placed, others)) return placed;
    }
    return full;
}

WindowBox placeFrame(const WindowBox& wanted, const WindowBox& screen, const std::vector<WindowBox>& others) {
    const auto isFree = [&](const WindowBox& box) {
        return screen.contains(box) &&
               std::none_of(others.begin(), others.end(), [&](const WindowBox& o) { return box.covers(o); });
    };
    if (isFree(wanted)) return wanted;
    if (!others.empty()) {
        // The other side of the window it was placed by: left for right,
        // above for below.
        const WindowBox& host = others.front();
        WindowBox mirrored = wanted;
        // Keeps the same gap on the other side: with a host from 500 to 900 and a wanted box at
        // 910, 300 wide, the left becomes 500 - 10 - 300 = 190, and the box ends at 490. A box
        // that starts before the host's right edge keeps its left.
        if (wanted.left >= host.right()) mirrored.left = host.left - (wanted.left - host.right()) - wanted.width;
        if (wanted.top >= host.bottom()) mirrored.top = host.top - (wanted.top - host.bottom()) - wanted.height;
        if (!(mirrored == wanted) && isFree(mirrored)) return mirrored;
    }

    const int w = wanted.width;
    const int h = wanted.height;
    // Beside, under and above each placed window, lined up with it or with
    // the wanted place.
    std::vector<WindowBox> lined;
    for (const WindowBox& o : others) {
        for (const int top : {o.top, wanted.top}) {
            lined.push_back({o.right() + kWindowGap, top, w, h});
            lined.push_back({o.left - kWindowGap - w, top, w, h});
        }
        for (const int left : {o.left, wanted.left}) {
            lined.push_back({left, o.bottom() + kWindowGap, w, h});
            lined.push_back({left, o.top - kWindowGap - h, w, h});
        }
    }
    // Failing those, the same slid along the screen's edges.
    std::vector<WindowBox> slid{fitOnScreen(wanted, screen)};
    for (const WindowBox& box : lined) slid.push_back(fitOnScreen(box, screen));

    const auto nearestFree = [&](const std::vector<WindowBox>& candidates) {
        std::optional<WindowBox> best;
        long bestDistance = 0;
        for (const WindowBox& box : candidates) {
            // Fitting cuts a box larger than the screen; such a box is passed over here and can
            // only be chosen by the least-covered search below.
            if (box.width != w || box.height != h || !isFree(box)) continue;
            const long distance = std::labs(static_cast<long>(box.left) - wanted.left) +
                                  std::labs(static_cast<long>(box.top) - wanted.top);
            // The strict comparison keeps the earlier candidate when two are equally near, so the
            // order in which they were added decides.
            if (!best || distance < bestDistance) {
                best = box;
                bestDistance = distance;
            }
        }
        return best;
    };
    std::optional<WindowBox> best = nearestFree(lined);
    if (!best) best = nearestFree(slid);
    if (best) return *best;

    // No free place: the place on the screen that covers least of the
    // others, the nearest of those.
    const auto covered = [&](const WindowBox& box) {
        long area = 0;
        for (const WindowBox& o : others) {
            const long across = std::min(box.right(), o.right()) - std::max(box.left, o.left);
            const long down = std::min(box.bottom(), o.bottom()) - std::max(box.top, o.top);
            if (across > 0 && down > 0) area += across * down;
        }
        return area;
    };
    // Starts from the wanted box fitted to the screen, which is in the list even when others is
    // empty.
    WindowBox least = slid.front();
    for (const WindowBox& box : slid) {
        if (!screen.contains(box)) continue;
        const long area = covered(box);
        const long leastArea = covered(least);
        const auto distance = [&](const WindowBox& b) {
            return std::labs(static_cast<long>(b.left) - wanted.left) + std::labs(static_cast<long>(b.top) - wanted.top);
        };
        if (area < leastArea || (area == leastArea && distance(box) < distance(least))) least = box;
    }
    return least;
}

}  // namespace numerel
