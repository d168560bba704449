/*
 * Checks the conversion between file bytes and the text shown on screen. Bytes that are valid
 * UTF-8 are shown as such, and anything else is shown as Latin-1, where each byte is one
 * character; either way the same bytes must come back. The encoding chosen by bytesToShown travels
 * with the text and is handed to shownToBytes for the way back. Newly typed text and paths from
 * dialogs have no such encoding and become UTF-8.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace numerel {
namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
    QString shown;
    // Prints the name alone, as the bytes may not be printable text.
    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class BytesToShown : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(BytesToShown, ChoosesTheEncodingAndWritesBackTheSameBytes) {
    const EncodingCase& c = GetParam();
    const ShownText shown = bytesToShown(c.bytes);
    EXPECT_EQ(shown.encoding, c.expected);
    EXPECT_EQ(shown.text, c.shown);
    // Writing back uses the encoding just detected, so a wrong choice that loses bytes fails here
    // too.
    EXPECT_EQ(shownToBytes(shown.text, shown.encoding), c.bytes);
}

// One bad sequence turns the whole text to Latin-1: in ValidThenInvalid the good pair D7 90 is
// shown as two characters because of the later FF. C0 AF is an overlong slash, ED A0 80 would be
// the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last code point. The byte
// order mark literal is split before "a", which would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, BytesToShown,
    ::testing::Values(
        EncodingCase{"Empty", "", TextEncoding::Utf8, QString()},
        EncodingCase{"Ascii", "00012=bath | x\r\n", TextEncoding::Utf8, QStringLiteral("00012=bath | x\r\n")},
        EncodingCase{"Utf8Hebrew", "\xD7\x90\xD7\x91", TextEncoding::Utf8, QString::fromUtf16(u"\u05D0\u05D1")},
        EncodingCase{"Utf8FourBytes", "\xF0\x9F\x98\x80", TextEncoding::Utf8, QString::fromUtf16(u"\U0001F600")},
        EncodingCase{"Utf8ByteOrderMarkKept", "\xEF\xBB\xBF" "a", TextEncoding::Utf8,
                     QString(QChar(0xFEFF)) + QLatin1Char('a')},
        EncodingCase{"Latin1Accent", "caf\xE9", TextEncoding::Latin1, QString::fromUtf16(u"caf\u00E9")},
        EncodingCase{"LoneContinuation", "a\x80z", TextEncoding::Latin1, QString::fromUtf16(u"a\u0080z")},
        EncodingCase{"TruncatedSequence", "\xD7", TextEncoding::Latin1, QString::fromUtf16(u"\u00D7")},
        EncodingCase{"OverlongSlash", "\xC0\xAF", TextEncoding::Latin1, QString::fromUtf16(u"\u00C0\u00AF")},
        EncodingCase{"OverlongThreeBytes", "\xE0\x80\xAF", TextEncoding::Latin1,
                     QString::fromUtf16(u"\u00E0\u0080\u00AF")},
        EncodingCase{"Surrogate", "\xED\xA0\x80", TextEncoding::Latin1, QString::fromUtf16(u"\u00ED\u00A0\u0080")},
        EncodingCase{"AboveUnicode", "\xF4\x90\x80\x80", TextEncoding::Latin1,
                     QString::fromUtf16(u"\u00F4\u0090\u0080\u0080")},
        EncodingCase{"ValidThenInvalid", "\xD7\x90 \xFF", TextEncoding::Latin1,
                     QString::fromUtf16(u"\u00D7\u0090 \u00FF")},
        EncodingCase{"NulInside", std::string("a\0b", 3), TextEncoding::Utf8, QString::fromUtf16(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoding, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // 0x80 follows 0x7F here, a continuation byte with no lead byte, so the string cannot be
    // UTF-8.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const ShownText shown = bytesToShown(all);
    EXPECT_EQ(shown.encoding, TextEncoding::Latin1);
    EXPECT_EQ(shown.text.size(), 256);
    EXPECT_EQ(shownToBytes(shown.text, shown.encoding), all);
}

TEST(TextEncoding, ValidUtf8MatchesQtsOwnDecoderOnEveryTwoByteSequence) {
    // Our check decides the encoding, so it must never call a sequence valid
    // that would not come back byte for byte.
    for (int a = 0x80; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            // A refused pair is shown as Latin-1, which holds any byte, so it needs no check here.
            if (!isValidUtf8(bytes)) continue;
            // Qt puts U+FFFD in place of what it cannot decode, and that encodes as EF BF BD, so a
            // pair wrongly called valid would come back different.
            EXPECT_EQ(QString::fromUtf8(bytes.data(), 2).toUtf8().toStdString(), bytes) << a << " " << b;
        }
    }
}

TEST(TextEncoding, TypedTextBecomesUtf8) {
    EXPECT_EQ(typedToBytes(QString::fromUtf16(u"\u05D0b")), "\xD7\x90" "b");
    // Latin-1 could hold this accent in one byte, yet typed text takes the two-byte UTF-8 form.
    EXPECT_EQ(typedToBytes(QString::fromUtf16(u"caf\u00E9")), "caf\xC3\xA9");
}

TEST(TextEncoding, TextLatin1CannotHoldComesBackInUtf8NeverWithAQuestionMark) {
    const QString hebrew = QString::fromUtf16(u"a\u05D0");
    EXPECT_FALSE(fitsEncoding(hebrew, TextEncoding::Latin1));
    EXPECT_TRUE(fitsEncoding(hebrew, TextEncoding::Utf8));
    EXPECT_TRUE(fitsEncoding(QString::fromUtf16(u"caf\u00E9\u00FF"), TextEncoding::Latin1));
    // U+05D0 lies above 0xFF, so the whole text switches to UTF-8 despite the encoding asked for.
    EXPECT_EQ(shownToBytes(hebrew, TextEncoding::Latin1), "a\xD7\x90");
    EXPECT_EQ(shownToBytes(QString::fromUtf16(u"caf\u00E9"), TextEncoding::Latin1), "caf\xE9");
}

TEST(TextEncoding, PathsFromDialogsAreUtf8Bytes) {
    EXPECT_EQ(pathToBytes(QString::fromUtf16(u"/tmp/\u00E9t\u00E9/a.tab")), "/tmp/\xC3\xA9t\xC3\xA9/a.tab");
}

}  // namespace
}  // namespace numerel
