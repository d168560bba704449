#pragma once

#include <string>
#include <string_view>

// What a key of a fixed keypad types, worked out from its caption.
namespace numerel {

enum class InsertionRule {
    TextInParentheses,       // "Kaph fin. (K.)" types "K."
    LetterAfterParenthesis,  // "na-hath(H)" types "H"
    CaptionAndSpace,         // "alpha" types "alpha "
};

// A caption without what its rule needs types nothing.
std::string keyInsertion(InsertionRule rule, std::string_view caption);

}  // namespace numerel
