#include "platform/text_encoding.h"

#include "core/table.h"

#include "core/errors.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace numerel {

ShownText bytesToShown(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (isValidUtf8(bytes)) {
        // A byte-order mark is text like any other here, so it comes back.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return {decoder.decode(QByteArrayView(bytes.data(), size)), TextEncoding::Utf8};
    }
    // Latin-1 gives each byte the character of the same number, so no input fails: a lone E9
    // becomes U+00E9 and goes back as E9.
    return {QString::fromLatin1(bytes.data(), size), TextEncoding::Latin1};
}

bool fitsEncoding(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return true;
    // Characters beyond U+FFFF are held as two surrogates, both above 0xFF, so they do not fit
    // either.
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

std::string shownToBytes(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Latin1 && fitsEncoding(text, encoding)) return text.toLatin1().toStdString();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}

std::string typedToBytes(const QString& text) { return text.toUtf8().toStdString(); }

std::string pathToBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString spokenValue(std::string_view valueField) {
    try {
        return QString::number(parseValueText(valueField));
    } catch (const ConvertError&) {
        return bytesToShown(valueField).text;
    }
}

void layLinesLeftToRight(QPlainTextEdit& area) {
    // This is a copy of the document's option, so the changes count only once it is set back.
    QTextOption option = area.document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    area.document()->setDefaultTextOption(option);
}

}  // namespace numerel
