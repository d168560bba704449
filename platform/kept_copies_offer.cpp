#include "platform/kept_copies_offer.h"

#include <QDateTime>

#include "core/errors.h"
#include "core/kept_copy.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"

namespace numerel {

namespace {

// The lines of the file as it is now that putting the copy back would
// lose, the first few of them shown.
constexpr size_t kLostLinesShown = 5;

QString putBackQuestion(const KeptCopy& kept, const KeptCopyReview& review) {
    const QString file = shownText(kept.file);
    QString text = QStringLiteral("A save of %1 was interrupted and left the file incomplete. The content it had before "
                                  "is kept in %2.")
                       .arg(file, shownText(kept.copy));
    if (review.savedSince)
        text += QStringLiteral(" The list was saved since, on %1, after you chose to keep this copy.")
                    .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(review.savedAt), QLocale::ShortFormat));
    if (!review.lost.empty()) {
        const size_t count = review.lost.size();
        text += count == 1 ? QStringLiteral(" Putting it back loses the line the file holds now that the copy lacks:")
                           : QStringLiteral(" Putting it back loses %1 lines the file holds now that the copy lacks:")
                                 .arg(static_cast<qulonglong>(count));
        // Each line left to right, so a Hebrew word's value stays before it.
        for (size_t i = 0; i < count && i < kLostLinesShown; ++i)
            text += QStringLiteral("\n\u200E") + shownText(review.lost[i]);
        if (count > kLostLinesShown) text += QStringLiteral("\n…");
        text += QStringLiteral("\n");
    }
    text += (review.lost.empty() ? QStringLiteral(" ") : QString()) +
            QStringLiteral("Put that content back into %1?").arg(file);
    return text;
}

}  // namespace

void offerKeptCopies(Prompts& prompts, QWidget* parent) {
    for (KeptCopy& kept : tornKeptCopies()) {
        const QString file = shownText(kept.file);
        // Putting back loses whatever the file holds now: never the default,
        // and never without saying what that is.
        if (prompts.questionDefaultNo(parent, putBackQuestion(kept, reviewKeptCopy(kept))) == Answer::Yes) {
            try {
                restoreKeptCopy(kept);
            } catch (const FileError& e) {
                prompts.error(parent, shownText(e.what()));
            }
            continue;
        }
        const QString drop = QStringLiteral("Delete the kept copy of %1? Otherwise it is offered again at the next start.")
                                 .arg(file);
        // The copy may be all that is left of the words: keeping it is the default.
        if (prompts.questionDefaultNo(parent, drop) == Answer::Yes)
            dropKeptCopy(kept);
        else
            markKeptCopyAnswered(kept);
    }
}

}  // namespace numerel
