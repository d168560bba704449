#include "platform/text_encoding.h"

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
    return {QString::fromLatin1(bytes.data(), size), TextEncoding::Latin1};
}

std::string shownToBytes(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Latin1) return text.toLatin1().toStdString();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}

std::string typedToBytes(const QString& text) { return text.toUtf8().toStdString(); }

std::string pathToBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace numerel
