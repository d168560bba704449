#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/sword_module_reader.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sword_module.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

// A tiny Bible module made with imp2vs in a SWORD folder of the test's own,
// with the home and cache folders the test's own too.
class SwordModules : public testing::Test {
protected:
    SwordModules()
        : swordPath("SWORD_PATH", dir.file("sword")), home("HOME", dir.file("home")),
          cache("XDG_CACHE_HOME", dir.file("cache")) {}

    void SetUp() override {
        std::filesystem::create_directories(dir.file("home"));
        const std::string imp =
            "$$$Gen 1:1\n"
            "In the <w lemma=\"strong:H7225\">beginning</w> God<note placement=\"foot\">a note</note>created\n"
            "$$$Gen 1:2\n"
            "And the earth\n"
            "$$$Exod 1:1\n"
            "\xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\x9C\xD6\xBC\xD6\xB6\xD7\x94 these\n";
        ASSERT_NO_FATAL_FAILURE(makeSwordModule(dir, "Tiny", "1.2", "Tiny test Bible", imp));
    }

    std::vector<std::string> references(const PhraseText& text) const {
        std::vector<std::string> out;
        for (const TextUnit& unit : text.units()) out.push_back(unit.reference);
        return out;
    }
    std::string unitText(const PhraseText& text, size_t u) const {
        return text.wordsText(text.units()[u].firstWord, text.units()[u].wordCount);
    }

    TempDir dir;
    ScopedEnvironment swordPath, home, cache;
};

TEST_F(SwordModules, InstalledBibleModulesAreListedWithVersionAndDescription) {
    ASSERT_NO_FATAL_FAILURE(makeSwordModule(dir, "Second", "", "Another one", "$$$Gen 1:1\nx\n"));
    const std::vector<SwordModuleInfo> modules = listSwordModules();
    std::vector<std::string> names;
    for (const SwordModuleInfo& module : modules) names.push_back(module.name);
    const auto tiny = std::find(names.begin(), names.end(), "Tiny");
    ASSERT_NE(tiny, names.end());
    const SwordModuleInfo& info = modules[static_cast<size_t>(tiny - names.begin())];
    EXPECT_EQ(info.version, "1.2");
    EXPECT_EQ(info.description, "Tiny test Bible");
    EXPECT_EQ(info.language, "en");
    EXPECT_FALSE(info.locked);
    EXPECT_NE(std::find(names.begin(), names.end(), "Second"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
}

TEST_F(SwordModules, EachVerseIsAUnitOfPlainTextWithItsReferenceAndBook) {
    const TextLoad load = readSwordModule("Tiny");
    ASSERT_TRUE(load) << load.error;
    const PhraseText& text = *load.text;
    EXPECT_EQ(references(text), (std::vector<std::string>{"Genesis 1:1", "Genesis 1:2", "Exodus 1:1"}));
    EXPECT_EQ(text.books(), (std::vector<std::string>{"Genesis", "Exodus"}));
    // No markup, no Strong's number, and a note is a space between words.
    EXPECT_EQ(unitText(text, 0), "In the beginning God created");
    EXPECT_EQ(unitText(text, 2), "\xD7\x95\xD6\xB0\xD7\x90\xD6\xB5\xD7\x9C\xD6\xBC\xD6\xB6\xD7\x94 these");
    EXPECT_EQ(text.identity.kind, TextIdentity::Kind::Module);
    EXPECT_EQ(text.identity.moduleName, "Tiny");
    EXPECT_EQ(text.identity.moduleVersion, "1.2");
    EXPECT_EQ(text.identity.shortName(), "Tiny 1.2: Tiny test Bible");
    EXPECT_EQ(readSwordModule("tiny").text->identity.moduleName, "Tiny") << "names are matched without case";
}

TEST_F(SwordModules, TheCachedTextIsReadNextTimeAndAChangedModuleIsReadAgain) {
    ASSERT_TRUE(readSwordModule("Tiny"));
    const std::string cached = dir.file("cache/Numerel/texts/Tiny-1.2.txt");
    ASSERT_TRUE(std::filesystem::exists(cached));
    // A cache changed by hand shows that the next read comes from it.
    std::string bytes = TempDir::read(cached);
    const size_t at = bytes.find("And the earth");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 13, "And the cache");
    dir.write("cache/Numerel/texts/Tiny-1.2.txt", bytes);
    EXPECT_EQ(unitText(*readSwordModule("Tiny").text, 1), "And the cache");

    // The module's files change: it is read from the module again.
    const std::string data = dir.file("sword/modules/texts/ztext/Tiny/ot.bzz");
    struct utimbuf times {};
    times.actime = times.modtime = 1000000000;
    ASSERT_EQ(::utime(data.c_str(), &times), 0);
    EXPECT_EQ(unitText(*readSwordModule("Tiny").text, 1), "And the earth");
    EXPECT_EQ(TempDir::read(cached).find("And the cache"), std::string::npos);
}

TEST_F(SwordModules, ACacheThatIsNotOneIsPassedOverAndWrittenAnew) {
    std::filesystem::create_directories(dir.file("cache/Numerel/texts"));
    dir.write("cache/Numerel/texts/Tiny-1.2.txt", std::string("\0\xFF garbage\nGenesis\n", 19));
    const TextLoad load = readSwordModule("Tiny");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.text->units().size(), 3u);
    EXPECT_EQ(TempDir::read(dir.file("cache/Numerel/texts/Tiny-1.2.txt")).rfind("Numerel SWORD text", 0), 0u);
}

TEST_F(SwordModules, ACacheFolderThatCannotBeMadeLeavesTheTextAsGoodAsRead) {
    // A file where the cache folder would be: no folder can be made there,
    // whoever runs the test.
    dir.write("cache/Numerel", "not a folder");
    const TextLoad load = readSwordModule("Tiny");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.text->units().size(), 3u);
    EXPECT_EQ(TempDir::read(dir.file("cache/Numerel")), "not a folder");
}

TEST_F(SwordModules, MissingLockedAndDamagedModulesAreNamedInTheMessage) {
    EXPECT_EQ(readSwordModule("Absent").error, "SWORD module not installed: Absent");

    ASSERT_NO_FATAL_FAILURE(makeSwordModule(dir, "Locked", "1.0", "Locked one", "$$$Gen 1:1\nsecret\n", "CipherKey=\n"));
    EXPECT_EQ(readSwordModule("Locked").error, "SWORD module Locked is locked: it needs its unlock key");

    ASSERT_NO_FATAL_FAILURE(makeSwordModule(dir, "Gone", "1.0", "Data removed", "$$$Gen 1:1\nx\n"));
    std::filesystem::remove_all(dir.file("sword/modules/texts/ztext/Gone"));
    const std::string gone = readSwordModule("Gone").error;
    EXPECT_EQ(gone.rfind("SWORD module Gone is damaged: its data folder ", 0), 0u) << gone;

    ASSERT_NO_FATAL_FAILURE(makeSwordModule(dir, "Broken", "1.0", "Data overwritten", "$$$Gen 1:1\nsome words here\n"));
    dir.write("sword/modules/texts/ztext/Broken/ot.bzz", std::string(2000, '\x5A'));
    const TextLoad broken = readSwordModule("Broken");
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.error, "SWORD module Broken is damaged: no verse of it has any text");
}

TEST_F(SwordModules, AReadReportsProgressAndCanBeCancelled) {
    size_t lastDone = 0, lastTotal = 0;
    ASSERT_TRUE(readSwordModule("Tiny", [&](size_t done, size_t total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    }));
    EXPECT_GT(lastTotal, 30000u) << "the verses of the whole versification";
    EXPECT_EQ(lastDone, lastTotal);

    std::filesystem::remove_all(dir.file("cache"));
    std::atomic<bool> cancel{true};
    const TextLoad cancelled = readSwordModule("Tiny", {}, &cancel);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error, "Cancelled");
}

}  // namespace
}  // namespace numerel
