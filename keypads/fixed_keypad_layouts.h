#pragma once

#include <span>
#include <string_view>

#include "keypads/keypad_insertion.h"

// The three fixed keypads as data: one description per keypad, one row per
// key. The keypad window is built from these; nothing here needs a window.
namespace numerel {

struct FixedKeyDescription {
    std::string_view name;     // the key's control name, "SpeedButton1" ...
    int row;                   // counted from 1 at the top
    int column;                // counted from 1 at the left
    std::string_view caption;  // drawn under the picture; the insertion follows from it
    std::string_view picture;  // the letter(s) drawn on the key face, UTF-8
};

struct FixedKeypadLayout {
    std::string_view name;     // the window's class and object name
    std::string_view title;    // the window caption
    int clientWidth;
    int clientHeight;
    int keyWidth;
    int keyHeight;
    int captionPixels;         // caption font height (Arial)
    int pictureWidth;          // the letter picture above the caption
    int pictureHeight;
    std::string_view pictureFamily;  // a family that has the letters
    InsertionRule rule;
    int helpTopic;
    std::span<const FixedKeyDescription> keys;
};

const FixedKeypadLayout& hebrewKeypadLayout();
const FixedKeypadLayout& greekKeypadLayout();
const FixedKeypadLayout& enochianKeypadLayout();

// Top-left corner of a key in the window's client area: the keys sit 4
// pixels from the edges, one pixel apart.
struct KeyPlace {
    int x;
    int y;
};
KeyPlace keyPlace(const FixedKeypadLayout& layout, const FixedKeyDescription& key);

}  // namespace numerel
