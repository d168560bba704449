#include <algorithm>
#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "numerel_build_info.h"

namespace numerel::cli {

namespace {

const char* const kHelp =
    "numerel-cli: the Numerel evaluation core on the command line.\n"
    "\n"
    "Commands:\n"
    "  eval --table FILE [--log] [TEXT]\n"
    "      Evaluates TEXT exactly as given against the table and prints its total.\n"
    "      With --log, first prints every evaluation decision line (empty lines\n"
    "      included), then the total. Without TEXT, reads standard input and\n"
    "      prints one total per input line.\n"
    "  store --table FILE [--desc TEXT] TEXT\n"
    "      Evaluates TEXT (the part before the first \"|\", without trailing spaces)\n"
    "      and adds its line to the table's word list (the .gdb file beside the\n"
    "      table, created when missing). Prints the line stored, or nothing when\n"
    "      the total is 0 or the line is already in the list.\n"
    "  import --table FILE --mode paragraph|sentence|word WORDFILE\n"
    "      Cuts WORDFILE into entries as Sivrano does, evaluates them against the\n"
    "      table and prints the resulting word-list lines in sorted order.\n"
    "  recalc --table FILE [--force]\n"
    "      Gives every line of the table's word list the value the table now gives\n"
    "      its word (the text after the first \"=\" up to the first \"|\"), drops\n"
    "      the lines worth 0 and lines equal (case ignored) to one before them, and\n"
    "      writes the sorted list back. Prints \"kept N\" and \"dropped M\", counted\n"
    "      against the file's lines. A missing word list is left missing. On an\n"
    "      overflow the file is untouched. A recalculation that would drop every\n"
    "      line, or more than half of a list of ten lines or more, as worth 0 is\n"
    "      refused (exit 2, the file untouched) unless --force is given.\n"
    "  report --folder DIR [--table NAME]... [--value TEXT | --word TEXT | --desc TEXT]\n"
    "         [--by-word]\n"
    "      Selects words from the word lists of the tables NAME (file names with\n"
    "      extension; all .tab files of DIR when none is named) as a report does:\n"
    "      --value 26, 10-20 or -5 (-5 to 5), --word with the first letters,\n"
    "      --desc with letters of the description, nothing for all words. Prints\n"
    "      the sorted records, by value or with --by-word by word, one a line as\n"
    "      value, word, description and table separated by tabs. Writes no file.\n"
    "      Nothing selected: a message and exit code 1.\n"
    "  compare --folder DIR [--folder DIR]... [--csv] TEXT...\n"
    "      Evaluates each TEXT against every .tab file of the folders (folders in\n"
    "      the order given, each folder's tables by name, case ignored). Prints a\n"
    "      header line \"table\" and the TEXTs, then a line per table: its file\n"
    "      name without .tab and its total for each TEXT (\"overflow\" when the\n"
    "      total leaves the 32-bit range), separated by tabs; with --csv as\n"
    "      RFC 4180 CSV. A table that cannot be loaded is named on standard error\n"
    "      with the reason and left out; no table loaded at all gives exit code 2.\n"
    "  number [--csv] N...\n"
    "      Prints what each total N (-2147483648 to 2147483647; a sign, leading\n"
    "      zeros or \"$\" and hex digits allowed) is: a header line, then a line\n"
    "      per N with its index as a prime, triangular, square (the root),\n"
    "      Fibonacci and star number (empty when it is none), the N-th prime (N\n"
    "      up to 10,000,000) and triangular number, its digital root, its prime\n"
    "      factors separated by spaces, the count and sum of its divisors, its\n"
    "      Roman numeral (1 to 3999), its Hebrew numeral (1 to 999), its Hebrew\n"
    "      thousands form (1,000 to 9,999) and its Greek numeral (1 to 9,999),\n"
    "      separated by tabs; with --csv as RFC 4180 CSV. The columns:\n"
    "      number, prime, nth_prime, triangular, nth_triangular, square,\n"
    "      fibonacci, star, digital_root, factors, divisors, divisor_sum, roman,\n"
    "      hebrew, hebrew_thousands, greek. Not a number: a message naming it and\n"
    "      exit code 1.\n"
    "  numeral [--ascii | --plain] ARG...\n"
    "      Prints a line per ARG. For a number: the number, its Hebrew numeral\n"
    "      (1 to 999: 15 as \u05d8\u05f4\u05d5, 500 as \u05ea\u05f4\u05e7), its Hebrew thousands form\n"
    "      (1,000 to 9,999, empty below: 5787 as \u05d4\u05f3\u05ea\u05e9\u05e4\u05f4\u05d6) and its\n"
    "      Greek numeral (1 to 9,999: 2024 as \u0375\u03b2\u03ba\u03b4\u0374), separated by tabs;\n"
    "      a field is empty where the number has no numeral. With --ascii the\n"
    "      Hebrew marks geresh and gershayim are written ' and \", with --plain\n"
    "      left out. For a Hebrew or Greek numeral (marked or not, pointed or\n"
    "      not, thousands marked or not): the numeral and its number. An ARG\n"
    "      that is neither is named on standard error and gives exit code 1.\n"
    "  search (--text FILE | --module NAME) (--table FILE | --folder DIR)...\n"
    "         (--value V | --like TEXT) [--words MIN-MAX] [--across] [--verses]\n"
    "         [--csv]\n"
    "      Finds every run of consecutive words of a text whose total is V (a\n"
    "      number, A-B, or N+-K for N-K to N+K), or in each table the total of\n"
    "      TEXT. The text is a plain file (a unit a line, each line may begin\n"
    "      with a reference such as \"Ge1:1\" or \"Genesis 1:1\"; other lines are\n"
    "      \"line N\") or an installed SWORD Bible module. --words counts 1-12 words\n"
    "      by default (up to 100); --across lets a run go on into the next units\n"
    "      of the same book; --verses finds whole verses and runs of them (MIN-MAX\n"
    "      counts verses, 1-1 by default). A run never begins or ends with a word\n"
    "      worth 0. Prints a find a line: the table's name, the value, the\n"
    "      reference, the first word's place in its unit (from 1), the number of\n"
    "      words (verses with --verses) and the words, separated by tabs; the\n"
    "      tables in the order given (a folder's by name, case ignored), each in\n"
    "      the text's order. --csv: RFC 4180 CSV with a header line and the\n"
    "      text's name and SHA-256 (a module's name and version) on every line.\n"
    "      Standard error names the text, then per table \"TABLE: N finds among M\n"
    "      runs; values near V: X on average\" (the mean count of runs worth\n"
    "      V-10 to V+10 other than V). Nothing found: exit code 1.\n"
    "      search --list-modules lists the installed SWORD Bible modules: name,\n"
    "      version and description, separated by tabs, one a line.\n"
    "  --help\n"
    "      Shows this text; COMMAND --help shows the part on COMMAND.\n"
    "  --version\n"
    "      Shows the version of numerel-cli.\n"
    "\n"
    "Exit codes: 0 success, 1 wrong usage, 2 a table or file that cannot be used\n"
    "(missing, unreadable, \"Range check error\", \"'x' is not a valid integer value\"),\n"
    "or output that cannot be written (a full disk),\n"
    "3 \"Integer overflow\". Messages go to standard error.\n";

// The part of the help on one command: from its line to the next command's.
std::string commandHelp(const std::string& command) {
    const std::string_view help = kHelp;
    const std::string start = "\n  " + command + " ";
    size_t from = help.find(start);
    if (from == std::string_view::npos) from = help.find("\n  " + command + "\n");
    if (from == std::string_view::npos) return {};
    ++from;
    size_t to = from;
    while ((to = help.find("\n  ", to + 1)) != std::string_view::npos && help[to + 3] == ' ') {
    }
    return std::string(help.substr(from, to == std::string_view::npos ? std::string_view::npos : to + 1 - from));
}

}  // namespace

namespace {

int runCommand(const Args& args, Streams io) {
    if (args.empty()) {
        io.err << kHelp;
        return kExitUsage;
    }
    const std::string& command = args[0];
    const Args rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        io.out << kHelp;
        return kExitOk;
    }
    if (command == "--version") {
        io.out << "numerel-cli " << kNumerelVersion << "\n";
        return kExitOk;
    }
    // "numerel-cli number --help": that command's part of the help.
    const auto optionsEnd = std::find(rest.begin(), rest.end(), "--");
    if (std::find(rest.begin(), optionsEnd, "--help") != optionsEnd) {
        if (const std::string help = commandHelp(command); !help.empty()) {
            io.out << help;
            return kExitOk;
        }
    }
    if (command == "eval") return runEval(rest, io);
    if (command == "store") return runStore(rest, io);
    if (command == "import") return runImport(rest, io);
    if (command == "recalc") return runRecalc(rest, io);
    if (command == "report") return runReport(rest, io);
    if (command == "compare") return runCompare(rest, io);
    if (command == "number") return runNumber(rest, io);
    if (command == "search") return runSearch(rest, io);
    if (command == "numeral") return runNumeral(rest, io);
    io.err << "unknown command " << command << "; see numerel-cli --help\n";
    return kExitUsage;
}

}  // namespace

int runCli(const Args& args, Streams io) {
    errno = 0;  // so that the reason of a failed write is not an older one
    const int code = runCommand(args, io);
    // A cut output is a failure, whatever the command made of its work.
    if (const std::string problem = outputProblem(io.out); !problem.empty()) {
        io.err << problem << "\n";
        return kExitUnusable;
    }
    return code;
}

}  // namespace numerel::cli
