#pragma once

#include <string>
#include <string_view>

#include "core/table.h"

// What a key of a fixed keypad types, worked out from its caption.
namespace numerel {

enum class InsertionRule {
    TextInParentheses,       // "Kaph fin. (K.)" types "K."
    LetterAfterParenthesis,  // "na-hath(H)" types "H"
    CaptionAndSpace,         // "alpha" types "alpha "
};

// A caption without what its rule needs types nothing.
std::string keyInsertion(InsertionRule rule, std::string_view caption);

// What a key types with the loaded table: the key's own letter (from its
// picture) when the table is a Unicode table with a key for it, otherwise
// the transliteration of its caption. A Hebrew key's letter is its picture;
// a Greek key's is the small letter of its picture, else the capital. The
// Enochian keys have no letters of their own.
std::string keyInsertion(InsertionRule rule, std::string_view caption, std::string_view picture,
                         const EvalTable& table);

}  // namespace numerel
