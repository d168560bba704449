#include "platform/prompts.h"

#include <QFileInfo>
#include <QStringList>

#include "core/lines.h"
#include "core/wordlist.h"
#include "platform/text_encoding.h"

namespace numerel {

std::optional<QString> readOnlyRefusal(const FileDialogOptions& options, const QString& path) {
    const QFileInfo file(path);
    if (!options.refuseReadOnly || !file.exists() || file.isWritable()) return std::nullopt;
    return path + QStringLiteral("\nThis file is read-only. Choose another file.");
}

bool confirmReplace(Prompts& prompts, QWidget* parent, const QString& path) {
    return prompts.question(parent, path + QStringLiteral(" already exists. Do you want to replace it?")) == Answer::Yes;
}

bool confirmUtf8Rewrite(Prompts& prompts, QWidget* parent, const QString& path) {
    const QString question = QStringLiteral("%1 is UTF-16 text. Saving writes it as UTF-8. Save it as UTF-8?\n"
                                            "No leaves the file as it is, without the changes.")
                                 .arg(path);
    return prompts.question(parent, question) == Answer::Yes;
}

bool mayRewriteAsUtf8(Prompts& prompts, QWidget* parent, WordList& words) {
    if (words.utf8Rewrite() == Utf8Rewrite::Unasked)
        words.answerUtf8Rewrite(confirmUtf8Rewrite(prompts, parent, shownText(words.file())));
    return words.utf8Rewrite() != Utf8Rewrite::Declined;
}

QString saveFileConfirmed(Prompts& prompts, QWidget* parent, const FileDialogOptions& options) {
    const QString chosen = prompts.saveFile(parent, options);
    if (chosen.isEmpty()) return {};
    if (fileExists(pathToBytes(chosen)) && !confirmReplace(prompts, parent, chosen)) return {};
    return chosen;
}

QString qtFileFilter(const QString& pairs) {
    if (pairs.isEmpty()) return {};
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString& name = parts[i];
        // A description without its pattern stands for every file.
        QString patterns = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace numerel
