/*
 * Checks that newFileNameProblem returns an empty text for a name that will do, and otherwise the
 * exact message, which quotes the name wherever one was entered.
 */
#include <gtest/gtest.h>

#include "core/text.h"

using namespace numerel;

TEST(NewFileName, RefusesWhatAFolderCannotHoldAsAFileName) {
    struct Case {
        std::string name;
        std::string problem;  // empty: accepted
    };
    // A backslash counts as a folder separator just as a slash does. The lengths 3 and 41 keep the
    // bytes after the NUL, which a plain literal would lose. 252 characters and the four of ".pad"
    // make 256, one too many.
    for (const Case& c : {
             Case{"name", ""},
             Case{"My Table (2)", ""},
             Case{"caf\xc3\xa9 & *?", ""},
             Case{"..hidden", ""},
             Case{std::string(251, 'x'), ""},  // with ".pad", 255 bytes
             Case{"", "Enter a name for the new file."},
             Case{"  \t", "Enter a name for the new file."},
             Case{"../outside", "The name \"../outside\" holds a folder separator; enter a name without a folder."},
             Case{"sub/name", "The name \"sub/name\" holds a folder separator; enter a name without a folder."},
             Case{"C:\\Tables\\x", "The name \"C:\\Tables\\x\" holds a folder separator; enter a name without a folder."},
             Case{".", "The name \".\" cannot be used for a file."},
             Case{"..", "The name \"..\" cannot be used for a file."},
             Case{std::string("a\0b", 3), std::string("The name \"a\0b\" cannot be used for a file.", 41)},
             Case{std::string(252, 'x'), "The name \"" + std::string(252, 'x') + "\" is too long for a file name."},
         }) {
        EXPECT_EQ(newFileNameProblem(c.name, ".pad"), c.problem) << c.name;
    }
}
