#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text editor's Find and Replace on its text as UTF-16 code units, the
// unit the editor counts positions in. No window code here.
namespace numerel {

struct TextSelection {
    size_t start = 0;
    size_t length = 0;
    size_t end() const { return start + length; }
};

// The first occurrence of find at or after the end of the selection, case
// and all; npos when there is none or find is empty. No wrap-around.
size_t findForward(std::u16string_view text, TextSelection selection, std::u16string_view find);

// What a Replace or Replace All does to the text, as one edit: the part
// [from, from + removed) becomes inserted, and afterwards the caret stands at
// caret with nothing selected. With no replacement the text and the
// selection stay as they were.
struct ReplacePlan {
    size_t replacements = 0;
    size_t from = 0;
    size_t removed = 0;
    std::u16string inserted;
    size_t caret = 0;
    bool beep = false;  // a search found nothing
};

// Replace: the selection is replaced when it is exactly find, otherwise the
// next occurrence after it is. Replace All goes on after each inserted text
// until a search finds nothing, so inserted text is never searched again and
// it always ends with a beep. An empty find text replaces nothing.
ReplacePlan planReplace(std::u16string_view text, TextSelection selection, std::u16string_view find,
                        std::u16string_view replacement, bool all);

}  // namespace numerel
