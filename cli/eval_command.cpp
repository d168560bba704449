#include <charconv>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/engine.h"
#include "core/lines.h"

namespace numerel::cli {

namespace {

// Output is written in blocks of this size.
constexpr size_t kBlock = size_t{1} << 16;

// Everything eval prints goes through one buffer, written out in large
// blocks; what was printed before an error still reaches the stream. Once
// the stream takes no more, OutputError stops the command (its message is
// runCli's).
class Output {
public:
    explicit Output(std::ostream& out) : out_(out) { buffer_.reserve(2 * kBlock); }
    ~Output() { write(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void line(std::string_view text) {
        buffer_ += text;
        buffer_ += '\n';
        if (buffer_.size() >= kBlock) flush();
    }
    void number(int32_t value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        line(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    void flush() {
        write();
        if (out_.fail()) throw OutputError("output lost");
    }

private:
    void write() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

    std::ostream& out_;
    std::string buffer_;
};

}  // namespace

int runEval(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--table"}, {"--log"});
    if (!options.error.empty() || !options.value("--table") || options.positional.size() > 1) {
        io.err << (options.error.empty() ? "usage: numerel-cli eval --table FILE [--log] [TEXT]" : options.error)
               << "\n";
        return kExitUsage;
    }
    EvalTable table;
    if (const int code = loadTable(*options.value("--table"), table, io.err)) return code;
    const bool logged = options.has("--log");

    return guarded(io.err, [&] {
        Output out(io.out);
        const DecisionSink print = [&](std::string_view line) { out.line(line); };
        auto evaluateOne = [&](std::string_view text) {
            if (logged) {
                // An overflow ends here, before any of the text's decision
                // lines is printed; then they go out as they are made.
                funcEvaluate(text, table);
                out.number(funcEvaluateStreamed(text, table, print));
            } else {
                out.number(funcEvaluate(text, table));
            }
        };
        if (!options.positional.empty()) {
            evaluateOne(options.positional[0]);
        } else {
            forEachStreamLine(io.in, evaluateOne);
        }
        out.flush();
        return kExitOk;
    });
}

}  // namespace numerel::cli
