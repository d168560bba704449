#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lines.h"

// The custom keypad's layout files (".pad": one key per line) and the
// arithmetic that sizes the keypad and spreads its keys. No window code here.
namespace numerel {

constexpr int kPadKeyCount = 64;
constexpr int kPadColumns = 8;
constexpr int kPadKeyHeight = 27;
constexpr int kPadFirstRowTop = 6;
constexpr int kPadRowPitch = kPadKeyHeight + 1;
constexpr int kPadBottomBarHeight = 28;
constexpr int kPadStatusBarHeight = 19;
// The bottom bar's buttons (Load, New, Change, SaveAs) stand side by side
// from the left edge; the window is never narrower than that row.
constexpr int kPadBarButtons = 4;
constexpr int kPadBarButtonLeft = 4;
constexpr int kPadBarButtonWidth = 80;
constexpr int kPadButtonRowWidth = 2 * kPadBarButtonLeft + kPadBarButtons * kPadBarButtonWidth;

// Larger layout files are refused; a real layout is a few hundred bytes.
constexpr size_t kMaxPadFileBytes = 4u << 20;

inline constexpr std::string_view kPadCaption = "Custom Key Pad";

struct PadLayoutFile {
    ReadStatus status = ReadStatus::Ok;
    // Every line of the file: keys show at most the first 64, the rest are
    // kept so that writing the layout back loses nothing.
    std::vector<std::string> lines;
    std::string error;  // the system's reason when status is not Ok
    bool fromUtf16 = false;  // read from UTF-16: writing it back makes it UTF-8
};

// Reads a layout file with the program's one line reader (CR LF, CR or LF
// end a line; a NUL is a byte of its line; a UTF-16 file with a byte-order
// mark is read as UTF-8). Any bytes are accepted.
PadLayoutFile readPadLayout(const std::string& path);

// Writes every line followed by CR LF, replacing the file atomically.
// Throws FileError naming the path.
void writePadLayout(const std::string& path, const std::vector<std::string>& lines);

// "Custom Key Pad" without a layout, else "Custom Key Pad [name.pad]" with the
// file's name without its folder.
std::string padWindowCaption(std::string_view layoutFile);

struct PadKey {
    std::string caption;
    bool enabled = false;
};

// What filling the keys from the layout lines gives: the 64 keys, how many
// of them were filled, the key width and the window's client size.
struct PadFill {
    std::array<PadKey, kPadKeyCount> keys;
    int filled = 0;
    int keyWidth = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// Text width of a caption in the window's font, in pixels.
using MeasureText = std::function<int(std::string_view caption)>;

// Fills the keys from the first 64 lines and sizes the window for them. The
// widest caption sets the key width (plus 2, between 42 and 100 pixels, with
// the comparison against the already widened width kept as the keypad always
// did it); the window is eight keys wide but never narrower than the
// button row; the height holds the filled rows plus one.
PadFill funcPadFill(const std::vector<std::string>& lines, const MeasureText& measure);

struct PadKeyRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where key k (1..64) sits in a client area of the given width: eight equal
// columns of width clientWidth div 8; the rows keep their fixed tops.
PadKeyRect padKeyRect(int key, int clientWidth);

}  // namespace numerel
