#include "keypads/pad_layout.h"

#include <algorithm>

#include "core/text.h"

namespace numerel {

PadLayoutFile readPadLayout(const std::string& path) {
    PadLayoutFile result;
    ReadResult read = readTextFile(path, kMaxPadFileBytes);
    result.status = read.status;
    result.error = std::move(read.error);
    result.fromUtf16 = read.fromUtf16;
    if (read.status == ReadStatus::Ok) result.lines = splitLines(read.bytes);
    return result;
}

void writePadLayout(const std::string& path, const std::vector<std::string>& lines) {
    writeLinesAtomic(path, lines);
}

std::string padWindowCaption(std::string_view layoutFile) {
    std::string caption(kPadCaption);
    if (layoutFile.empty()) return caption;
    return caption + " [" + fileNameOf(layoutFile) + "]";
}

PadFill funcPadFill(const std::vector<std::string>& lines, const MeasureText& measure) {
    PadFill fill;
    int w = 0;
    int n = 0;
    for (PadKey& key : fill.keys) {
        key = PadKey{};
        if (lines.size() > static_cast<size_t>(n)) {
            key.caption = lines[static_cast<size_t>(n)];
            key.enabled = true;
            const int t = measure(key.caption);
            ++n;
            if (t > w) w = t + 2;
        }
    }
    if (w < 28) w = 42;
    if (w > 100) w = 100;
    fill.filled = n;
    fill.keyWidth = w;
    fill.clientWidth = std::max(kPadColumns * w, kPadButtonRowWidth);
    fill.clientHeight = (kPadKeyHeight + 2) * (n / kPadColumns + 1) + kPadBottomBarHeight + kPadStatusBarHeight +
                        kPadFirstRowTop;
    return fill;
}

PadKeyRect padKeyRect(int key, int clientWidth) {
    const int kw = clientWidth / kPadColumns;
    const int index = key - 1;
    return {kw * (index % kPadColumns), kPadFirstRowTop + kPadRowPitch * (index / kPadColumns), kw, kPadKeyHeight};
}

}  // namespace numerel
