// Arbitrary bytes as a keypad layout file: the keys never number more than
// 64, the sizes stay in their bounds, and the layout written back reads back
// as the same lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz/scratch_file.h"
#include "keypads/pad_layout.h"

using namespace numerel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeScratchFile("pad", ".pad", data, size);
    const PadLayoutFile file = readPadLayout(path);
    if (file.status != ReadStatus::Ok) std::abort();

    // Captions measured by their bytes, so wide and narrow keys both occur.
    const PadFill fill = funcPadFill(file.lines, [](std::string_view caption) {
        int width = 0;
        for (unsigned char c : caption) width += c % 9;
        return width;
    });
    const size_t expectedKeys = file.lines.size() < 64 ? file.lines.size() : 64;
    if (fill.filled != static_cast<int>(expectedKeys)) std::abort();
    if (fill.keyWidth < 28 || fill.keyWidth > 100) std::abort();
    if (fill.clientHeight > 29 * 9 + 53) std::abort();
    for (int k = 0; k < kPadKeyCount; ++k) {
        if (fill.keys[k].enabled != (k < fill.filled)) std::abort();
        if (fill.keys[k].enabled && fill.keys[k].caption != file.lines[k]) std::abort();
    }
    // The window is never narrower than its button row; the keys share its width.
    if (fill.clientWidth != std::max(kPadColumns * fill.keyWidth, kPadButtonRowWidth)) std::abort();
    for (int k = 1; k <= kPadKeyCount; ++k) {
        const int width = padKeyRect(k, fill.clientWidth).width;
        if (width != fill.clientWidth / kPadColumns || width < fill.keyWidth) std::abort();
    }

    writePadLayout(path, file.lines);
    if (readPadLayout(path).lines != file.lines) std::abort();
    ::unlink(path.c_str());
    return 0;
}
