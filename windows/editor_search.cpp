/*
 * Plans the text editor's searches as plain data: planReplace takes its first match from the
 * selection itself or from findForward, and returns one edit for the caller to apply, leaving the
 * text untouched.
 */
#include "windows/editor_search.h"

namespace numerel {

size_t findForward(std::u16string_view text, TextSelection selection, std::u16string_view find) {
    if (find.empty() || selection.end() > text.size()) return std::u16string_view::npos;
    return text.find(find, selection.end());
}

ReplacePlan planReplace(std::u16string_view text, TextSelection selection, std::u16string_view find,
                        std::u16string_view replacement, bool all) {
    ReplacePlan plan;
    // substr throws when its start lies past the end of the text, so such a selection is turned
    // away before it is compared.
    if (find.empty() || selection.end() > text.size()) {
        plan.beep = true;
        return plan;
    }
    // A selection that is the search text is replaced without a search.
    const bool selected = text.substr(selection.start, selection.length) == find;
    size_t at = selected ? selection.start : findForward(text, selection, find);
    if (at == std::u16string_view::npos) {
        plan.beep = true;
        return plan;
    }
    plan.from = at;
    size_t copiedTo = at;
    // Replace All of "a" by "bb" in "xaya" from position 0: from is 1, inserted grows to "bbybb",
    // removed is 3 and the caret lands at 6.
    while (at != std::u16string_view::npos) {
        plan.inserted.append(text.substr(copiedTo, at - copiedTo));
        plan.inserted.append(replacement);
        copiedTo = at + find.size();
        ++plan.replacements;
        if (!all) break;
        at = text.find(find, copiedTo);
    }
    plan.removed = copiedTo - plan.from;
    plan.caret = plan.from + plan.inserted.size();
    plan.beep = all;  // Replace All stops at a search that found nothing
    return plan;
}

}  // namespace numerel
