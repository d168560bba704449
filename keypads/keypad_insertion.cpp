#include "keypads/keypad_insertion.h"

#include "core/text.h"

namespace numerel {

std::string keyInsertion(InsertionRule rule, std::string_view caption) {
    switch (rule) {
        case InsertionRule::TextInParentheses:
            return funcBetween(caption, '(', ")");
        case InsertionRule::LetterAfterParenthesis:
            return funcRightOf(caption, "(").substr(0, 1);
        case InsertionRule::CaptionAndSpace:
            return std::string(caption) + ' ';
    }
    return {};
}

}  // namespace numerel
