#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "tests/support/temp_dir.h"

namespace {

// A command whose output goes to /dev/full, where every write fails as on a
// full disk.
struct FullDiskRun {
    int code;
    std::string err;
};

FullDiskRun runIntoFullDisk(const std::vector<std::string>& args, const std::string& input = "") {
    std::ofstream out("/dev/full", std::ios::binary);
    EXPECT_TRUE(out.is_open()) << "/dev/full";
    std::istringstream in(input);
    std::ostringstream err;
    const int code = numerel::cli::runCli(args, {in, out, err});
    return {code, err.str()};
}

class CliOutputErrors : public testing::Test {
protected:
    TempDir dir;
    std::string table = dir.write("Set.tab", "a=1\r\nb=2\r\nth=400\r\n");
};

TEST_F(CliOutputErrors, EveryCommandThatPrintsFailsWithAMessageAndTwo) {
    dir.write("Set.gdb", "00003=ab |\r\n00403=bath | a note\r\n");
    const std::string words = dir.write("text.txt", "Bath. A bath, a b!\nab\n");
    std::string manyLines;
    for (int i = 0; i < 100000; ++i) manyLines += "bath\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
    };
    for (const Case& c :
         {Case{"eval of one text", {"eval", "--table", table, "bath"}, ""},
          Case{"eval with its log", {"eval", "--table", table, "--log", std::string(100000, 'a')}, ""},
          Case{"eval of many lines", {"eval", "--table", table}, manyLines},
          Case{"import", {"import", "--table", table, "--mode", "word", words}, ""},
          Case{"report", {"report", "--folder", dir.path().string()}, ""},
          Case{"store", {"store", "--table", table, "tab"}, ""},
          Case{"compare", {"compare", "--folder", dir.path().string(), "bath"}, ""},
          Case{"compare as CSV", {"compare", "--csv", "--folder", dir.path().string(), "bath"}, ""},
          Case{"help", {"--help"}, ""}}) {
        const FullDiskRun run = runIntoFullDisk(c.args, c.input);
        EXPECT_EQ(run.code, 2) << c.name;
        EXPECT_NE(run.err.find("Cannot write the output: No space left on device"), std::string::npos)
            << c.name << ": " << run.err;
    }
}

// Lines of input without end, counting what was taken.
class EndlessInput : public std::streambuf {
public:
    size_t taken = 0;

protected:
    int_type underflow() override {
        line_ = "bath\n";
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        taken += line_.size();
        return traits_type::to_int_type(line_[0]);
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) s[i] = "bath\n"[(taken + static_cast<size_t>(i)) % 5];
        taken += static_cast<size_t>(n);
        return n;
    }

private:
    std::string line_;
};

TEST_F(CliOutputErrors, EvalStopsReadingOnceItsOutputIsLost) {
    EndlessInput endless;
    std::istream in(&endless);
    std::ofstream out("/dev/full", std::ios::binary);
    std::ostringstream err;
    EXPECT_EQ(numerel::cli::runCli({"eval", "--table", table}, {in, out, err}), 2);
    EXPECT_LT(endless.taken, size_t{1} << 24) << "kept reading after the output failed";
    EXPECT_NE(err.str().find("Cannot write the output"), std::string::npos) << err.str();
}

}  // namespace
