#include "platform/kept_copies_offer.h"

#include "core/errors.h"
#include "core/kept_copy.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"

namespace numerel {

void offerKeptCopies(Prompts& prompts, QWidget* parent) {
    for (KeptCopy& kept : tornKeptCopies()) {
        const QString file = shownText(kept.file);
        const QString putBack = QStringLiteral("A save of %1 was interrupted and left the file incomplete. The content "
                                               "it had before is kept in %2. Put that content back into %1?")
                                    .arg(file, shownText(kept.copy));
        // Putting back loses whatever the file holds now: never the default.
        if (prompts.questionDefaultNo(parent, putBack) == Answer::Yes) {
            try {
                restoreKeptCopy(kept);
            } catch (const FileError& e) {
                prompts.error(parent, shownText(e.what()));
            }
            continue;
        }
        const QString drop = QStringLiteral("Delete the kept copy of %1? Otherwise it is offered again at the next start.")
                                 .arg(file);
        if (prompts.question(parent, drop) == Answer::Yes)
            dropKeptCopy(kept);
        else
            markKeptCopyAnswered(kept);
    }
}

}  // namespace numerel
