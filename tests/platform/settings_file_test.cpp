#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/errors.h"
#include "core/lines.h"

namespace numerel {
namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // The folder is new for each test and removed with the fixture, so the tests can share the
    // name s.INI.
    std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }
    QTemporaryDir folder;
};

TEST_F(SettingsFileTest, MissingFileGivesTheFallback) {
    SettingsFile settings(path("sivrano.INI"));
    EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), "no.tab");
}

TEST_F(SettingsFileTest, WrittenValueReadsBackAndKeepsOtherKeys) {
    writeBytesAtomic(path("s.INI"), "[Other]\nkeep=1\n[Tables]\nLast Table=old.tab\n");
    SettingsFile settings(path("s.INI"));
    settings.write("Tables", "Last Table", "/home/u/My Tables/kjv.tab");
    EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), "/home/u/My Tables/kjv.tab");
    // Writing one key has to carry over the sections it does not touch.
    EXPECT_EQ(settings.read("Other", "keep", ""), "1");
    // The key is written as the program names it, without spaces around "=".
    const std::string bytes = readFileBytes(path("s.INI")).bytes;
    // Looking at the raw bytes catches added spaces or escapes, which a read through the same
    // class could undo unnoticed.
    EXPECT_NE(bytes.find("Last Table=/home/u/My Tables/kjv.tab"), std::string::npos) << bytes;
}

TEST_F(SettingsFileTest, SectionAndKeyIgnoreCase) {
    writeBytesAtomic(path("s.INI"), "[TABLES]\nlast table=a.tab\n");
    EXPECT_EQ(SettingsFile(path("s.INI")).read("Tables", "Last Table", "no.tab"), "a.tab");
}

TEST_F(SettingsFileTest, ValuesArePassedAsBytes) {
    // Neither E9 followed by a slash nor FF is valid UTF-8, so a detour through decoded text would
    // change these bytes.
    const std::string latin1 = "/tmp/caf\xE9/t\xFF.tab";
    SettingsFile settings(path("s.INI"));
    settings.write("Tables", "Last Table", latin1);
    EXPECT_EQ(settings.read("Tables", "Last Table", ""), latin1);
}

TEST_F(SettingsFileTest, WriteCreatesTheFolder) {
    SettingsFile settings(path("a/b/s.INI"));
    settings.write("Tables", "Last Table", "x.tab");
    // A second object does the reading, so the value cannot come from the first one's members.
    EXPECT_EQ(SettingsFile(path("a/b/s.INI")).read("Tables", "Last Table", ""), "x.tab");
}

TEST_F(SettingsFileTest, WriteFailureThrowsWithThePath) {
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::create_directory(path("s.INI"));
    SettingsFile settings(path("s.INI"));
    EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), "no.tab");
    try {
        settings.write("Tables", "Last Table", "x.tab");
        // Reached when write returns without throwing; without it a silent failure would pass.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path("s.INI")), std::string::npos) << e.what();
    }
}

struct Garbage {
    const char* name;
    std::string bytes;
    std::string lastTable;  // what a read of "Last Table" gives, the fallback being "no.tab"
    bool rewritable = true;  // false: a write would lose what the file holds, so it is refused
    // Failure messages show the name in place of the bytes, which run to megabytes in one row.
    friend void PrintTo(const Garbage& c, std::ostream* os) { *os << c.name; }
};

class SettingsGarbage : public SettingsFileTest, public ::testing::WithParamInterface<Garbage> {};

TEST_P(SettingsGarbage, ReadsTheFallbackOrWhatIsThereAndCanBeRewritten) {
    writeBytesAtomic(path("s.INI"), GetParam().bytes);
    SettingsFile settings(path("s.INI"));
    EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), GetParam().lastTable);
    // The fallback doubles as the mark for "key not found": a row expecting "no.tab" must have no
    // such key in the section. A row whose file really stored "no.tab" would break this check.
    EXPECT_EQ(settings.readSection("Tables").count("Last Table"), GetParam().lastTable == "no.tab" ? 0u : 1u);
    if (!GetParam().rewritable) {
        EXPECT_THROW(settings.write("Tables", "Last Table", "new.tab"), FileError);
        // The refusal must come before anything is written, so the file is compared byte for byte.
        EXPECT_EQ(readFileBytes(path("s.INI")).bytes, GetParam().bytes) << "its other keys are kept";
        return;
    }
    settings.write("Tables", "Last Table", "new.tab");
    EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), "new.tab");
}

// A settings file with a NUL or in UTF-16 is read whole: a write keeps every
// key of it, none is put back to its default.
TEST_F(SettingsFileTest, AFileWithANulOrInUtf16IsReadWholeAndAWriteKeepsEveryKey) {

    const auto utf16 = [](const std::string& ascii, bool bigEndian, bool withMark) {
        std::string bytes = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    const std::string ascii = "[Options]\r\nAdd Word on Calc=1\r\nFont Size=14\r\n[Tables]\r\nLast Table=a.tab\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string lastTable;
    };
    for (const Case& c : {Case{"NulInTheFirstSection", std::string("[Options]\r\nAdd Word on Calc=1") + '\0' +
                                                     "\r\nFont Size=14\r\n[Tables]\r\nLast Table=\xd7\x90.tab\r\n",
                               "\xd7\x90.tab"},
                          Case{"Utf16WithMark", utf16(ascii, false, true), "a.tab"},
                          Case{"Utf16BigEndianWithMark", utf16(ascii, true, true), "a.tab"},
                          Case{"Utf16WithoutMark", utf16(ascii, false, false), "a.tab"}}) {
        SCOPED_TRACE(c.name);
        writeBytesAtomic(path("Numerel.ini"), c.bytes);
        SettingsFile settings(path("Numerel.ini"));
        EXPECT_EQ(settings.read("Options", "Font Size", "8"), "14");
        EXPECT_EQ(settings.read("Tables", "Last Table", "no.tab"), c.lastTable);
        settings.write("Options", "Font Size", "16");
        const SettingsFile again(path("Numerel.ini"));
        EXPECT_EQ(again.read("Options", "Add Word on Calc", "0"), "1");
        EXPECT_EQ(again.read("Options", "Font Size", "8"), "16");
        EXPECT_EQ(again.read("Tables", "Last Table", "no.tab"), c.lastTable);
        const std::string written = readFileBytes(path("Numerel.ini")).bytes;
        EXPECT_EQ(written.find('\0'), std::string::npos);
    }

}

// The standard fixes the sequence mt19937 gives for a seed, so the same seed makes the same bytes
// on each run and a failure can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsGarbage,
    ::testing::Values(Garbage{"Empty", "", "no.tab"},
                      Garbage{"NoSection", "Last Table=x.tab\n", "no.tab"},
                      Garbage{"UnclosedSection", "[Tables\nLast Table=x.tab\n", "no.tab"},
                      // Read past a stray NUL: the keys after it are the file's too.
                      Garbage{"NulBytes", std::string("[Tables]\0\nLast Table=\0x\n", 25), "x"},
                      Garbage{"OnlyEquals", "====\n=\n[=]\n", "no.tab"},
                      Garbage{"LongLine", "[Tables]\nLast Table=" + std::string(200000, 'x') + "\n",
                              std::string(200000, 'x')},
                      // A value over several lines whose end never comes runs to the end of the file.
                      Garbage{"OpenMultiLine", "[Tables]\nLast Table=<<<END\nnever ends", "never ends"},
                      Garbage{"Binary", randomBytes(4096, 7), "no.tab"},
                      // Beyond the size a settings file can have: not read at all.
                      Garbage{"TooLarge", "[Tables]\nLast Table=big.tab\n" + std::string(2 << 20, 'x'), "no.tab", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigFilePath, FollowsXdgConfigHomeOrHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer be good once the variable
    // is changed.
    const std::string restore = savedXdg ? savedXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(configFilePath("sivrano.INI"), "/x/conf/Numerel/sivrano.INI");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // With HOME unset too, the path starts at the current folder: ./.config/Numerel/sivrano.INI.
    EXPECT_EQ(configFilePath("sivrano.INI"), std::string(home ? home : ".") + "/.config/Numerel/sivrano.INI");
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (savedXdg) ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}

}  // namespace
}  // namespace numerel
