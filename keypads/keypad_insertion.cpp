#include "keypads/keypad_insertion.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "core/unicode_text.h"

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

std::string keyInsertion(InsertionRule rule, std::string_view caption, std::string_view picture,
                         const EvalTable& table) {
    if (table.Unicode && rule != InsertionRule::LetterAfterParenthesis) {
        std::vector<std::string_view> letters = splitCharacters(picture);
        // The Greek picture shows the capital, then the small letter.
        std::reverse(letters.begin(), letters.end());
        for (const std::string_view letter : letters)
            if (hasUnicodeKeyFor(table, letter)) return std::string(letter);
    }
    return keyInsertion(rule, caption);
}

}  // namespace numerel
