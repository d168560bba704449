#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/phrase_text.h"
#include "core/plain_text_reader.h"
#include "core/sha256.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

TEST(Sha256, KnownDigestsOfTheStandard) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first block's padding.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, BytesAddedInPiecesHashAsAWhole) {
    const std::string whole = "The quick brown fox jumps over the lazy dog, seventy times over, " + std::string(200, 'x');
    for (size_t cut : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{130}}) {
        Sha256 pieces;
        pieces.update(std::string_view(whole).substr(0, cut));
        pieces.update(std::string_view(whole).substr(cut));
        std::string hex;
        for (uint8_t byte : pieces.digest()) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        EXPECT_EQ(hex, sha256Hex(whole)) << cut;
    }
}

struct ReferenceCase {
    const char* name;
    const char* line;
    bool found;
    const char* reference;
    const char* book;
    const char* rest;
};

class LineReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(LineReferences, BookChapterVerseThenABlank) {
    const ReferenceCase& c = GetParam();
    const LineReference parsed = parseLineReference(c.line);
    ASSERT_EQ(parsed.found, c.found);
    if (!c.found) return;
    EXPECT_EQ(parsed.reference, c.reference);
    EXPECT_EQ(parsed.book, c.book);
    EXPECT_EQ(parsed.rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReferences,
    testing::Values(
        ReferenceCase{"AbbreviationJoined", "Ge1:1 In the beginning", true, "Ge1:1", "Ge", "In the beginning"},
        ReferenceCase{"FullNameSpaceAndTab", "Genesis 1:1\tIn", true, "Genesis 1:1", "Genesis", "In"},
        ReferenceCase{"LeadingDigit", "1Jo1:9 If we", true, "1Jo1:9", "1Jo", "If we"},
        ReferenceCase{"SuraWithoutBookName", "2:255 \xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x87", true, "2:255", "",
                      "\xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x87"},
        ReferenceCase{"BookInHebrewLetters", "\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA 1:1 x", true,
                      "\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA 1:1", "\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA", "x"},
        ReferenceCase{"NoBlankAfterTheVerse", "Ge1:1In", false, "", "", ""},
        ReferenceCase{"NoVerse", "Ge1: In", false, "", "", ""},
        ReferenceCase{"PlainText", "In the beginning", false, "", "", ""},
        ReferenceCase{"TimeWithoutBlank", "10:30am we met", false, "", "", ""},
        ReferenceCase{"TwoWordBook", "Song of Solomon 1:1 x", false, "", "", ""},
        ReferenceCase{"ReferenceAlone", "Ge1:1", false, "", "", ""}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

std::vector<std::string> wordsOf(const PhraseText& text, const TextUnit& unit) {
    std::vector<std::string> words;
    for (uint32_t w = unit.firstWord; w < unit.firstWord + unit.wordCount; ++w) words.emplace_back(text.word(w));
    return words;
}

TEST(PlainTexts, UnitsReferencesAndBooksOfALineFile) {
    const std::string bytes =
        "Ge1:1 In the beginning\r\n"
        "\r\n"
        "   \t\r\n"
        "a heading without reference\n"
        "Ge1:2 And the earth\r"
        "Ex1:1 Now these\n"
        "Ge1:3 Back again";
    const PhraseText text = plainTextFromBytes(bytes, {});
    ASSERT_EQ(text.units().size(), 5u);
    const std::vector<std::string> references{"Ge1:1", "line 4", "Ge1:2", "Ex1:1", "Ge1:3"};
    const std::vector<uint32_t> books{0, 0, 0, 1, 2};
    for (size_t u = 0; u < 5; ++u) {
        EXPECT_EQ(text.units()[u].reference, references[u]);
        EXPECT_EQ(text.units()[u].book, books[u]) << u;
    }
    EXPECT_EQ(text.books(), (std::vector<std::string>{"Ge", "Ex", "Ge"}));
    EXPECT_EQ(wordsOf(text, text.units()[1]), (std::vector<std::string>{"a", "heading", "without", "reference"}));
    EXPECT_EQ(text.wordCount(), 14u);
    EXPECT_EQ(text.unitOfWord(3), 1u);
    EXPECT_EQ(text.encoding, "UTF-8");
}

TEST(PlainTexts, WordsAreKeptAsWrittenBetweenBlanksOfAnyScript) {
    // Points, accents and punctuation stay; a tab, a no-break space, an
    // ideographic space and a NUL part words.
    const std::string bytes =
        "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA,\t\xE1\xBC\x80\xCF\x81\xCF"
        "\x87\xE1\xBF\x87\xC2\xA0\xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x8E\xD9\x87\xE3\x80\x80(x)" +
        std::string(1, '\0') + "y;";
    const PhraseText text = plainTextFromBytes(bytes, {});
    ASSERT_EQ(text.units().size(), 1u);
    EXPECT_EQ(wordsOf(text, text.units()[0]),
              (std::vector<std::string>{"\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA,",
                                        "\xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87",
                                        "\xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x8E\xD9\x87", "(x)", "y;"}));
}

TEST(PlainTexts, EachDistinctWordIsHeldOnce) {
    const PhraseText text = plainTextFromBytes("the cat and the hat\nthe end\n", {});
    EXPECT_EQ(text.wordCount(), 7u);
    EXPECT_EQ(text.distinctCount(), 5u);
    EXPECT_EQ(text.wordId(0), text.wordId(3));
    EXPECT_EQ(text.wordId(0), text.wordId(5));
    EXPECT_EQ(text.distinctWord(text.wordId(4)), "hat");
    EXPECT_EQ(text.wordsText(1, 3), "cat and the");
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* encoding;
    std::vector<std::string> words;
};

class PlainTextEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(PlainTextEncodings, ReadAsTheWordListsAreRead) {
    const EncodingCase& c = GetParam();
    const PhraseText text = plainTextFromBytes(c.bytes, {});
    EXPECT_EQ(text.encoding, c.encoding);
    std::vector<std::string> words;
    for (size_t w = 0; w < text.wordCount(); ++w) words.emplace_back(text.word(w));
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(text.units().at(0).reference, "Ge1:1");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, PlainTextEncodings,
    testing::Values(
        EncodingCase{"Utf8", "Ge1:1 caf\xC3\xA9 \xD7\x90\r\n", "UTF-8", {"caf\xC3\xA9", "\xD7\x90"}},
        EncodingCase{"Latin1KeptAsBytes", "Ge1:1 caf\xE9 na\xEFve\xA0x\n", "Latin-1", {"caf\xE9", "na\xEFve\xA0x"}},
        EncodingCase{"Utf16LittleEndian", std::string("\xFF\xFEG\0e\0" "1\0:\0" "1\0 \0\xE9\0 \0\xD0\x05\r\0\n\0", 22),
                     "UTF-16", {"\xC3\xA9", "\xD7\x90"}},
        EncodingCase{"Utf16BigEndian", std::string("\xFE\xFF\0G\0e\0" "1\0:\0" "1\0 \0\xE9\0 \x05\xD0", 20), "UTF-16",
                     {"\xC3\xA9", "\xD7\x90"}}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(PlainTextFiles, TheTextNamesItsFileAndTheHashOfItsBytes) {
    TempDir dir;
    const std::string bytes = std::string("\xFF\xFE", 2) + std::string("a\0 \0b\0", 6);
    const std::string path = dir.write("psalms.txt", bytes);
    const TextLoad load = readPlainText(path);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.text->identity.fileName, "psalms.txt");
    EXPECT_EQ(load.text->identity.path, path);
    EXPECT_EQ(load.text->identity.sha256, sha256Hex(bytes));
    EXPECT_EQ(load.text->identity.shortName(), "psalms.txt (SHA-256 " + sha256Hex(bytes).substr(0, 12) + ")");
    EXPECT_EQ(load.text->identity.edition(), sha256Hex(bytes));
}

TEST(PlainTextFiles, WhatCannotBeReadIsSaidWithItsPath) {
    TempDir dir;
    const std::string missing = dir.file("none.txt");
    EXPECT_EQ(readPlainText(missing).error, "Text not found: " + missing);
    std::filesystem::create_directory(dir.file("folder.txt"));
    EXPECT_NE(readPlainText(dir.file("folder.txt")).error.find(dir.file("folder.txt")), std::string::npos);
    const std::string big = dir.write("big.txt", std::string(4096, 'a'));
    const TextLoad refused = readPlainText(big, 1024);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error.rfind("Text too large: " + big, 0), 0u) << refused.error;
    const std::string blank = dir.write("blank.txt", " \r\n\t\n");
    EXPECT_EQ(readPlainText(blank).error, "No words in text " + blank);
}

TEST(PlainTextFiles, AnyBytesGiveATextAndALongLineIsOneUnit) {
    // Every byte value, and a line of a few megabytes without an end.
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 256; ++c) bytes += static_cast<char>((c * 37 + round) & 0xFF);
    std::string line;
    for (int w = 0; w < 400000; ++w) line += "word" + std::to_string(w % 1000) + " ";
    bytes += "\n" + line;
    const PhraseText text = plainTextFromBytes(bytes, {});
    EXPECT_EQ(text.encoding, "Latin-1");
    ASSERT_GE(text.units().size(), 2u);
    const TextUnit& last = text.units().back();
    EXPECT_EQ(last.wordCount, 400000u);
    EXPECT_GE(text.distinctCount(), 1000u);
    size_t empty = 0;
    for (size_t w = 0; w < text.wordCount(); ++w) empty += text.word(w).empty();
    EXPECT_EQ(empty, 0u);
}

}  // namespace
}  // namespace numerel
