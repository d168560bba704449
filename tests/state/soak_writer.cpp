// One writer of the word-list soak test (word_list_soak.sh), as a program of
// its own so that the test can kill it at any moment:
//   soak_writer workspace TABLE WORD  the calculator's state object stores WORD and saves
//   soak_writer editor TABLE WORD     the word editor's save: the list read, edited, saved
//   soak_writer start                 a program's start: every torn copy is offered and put back
//   soak_writer kill-on-change FILE MICROSECONDS PID...
//                                     kills every PID (SIGKILL) that long after FILE's time
//                                     changed: a save of it has begun, and is cut short on its way
// A word is acknowledged by the line "stored LINE" on stdout, printed only
// once the save has returned; everything refused goes to stderr, exit 1.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/kept_copy.h"
#include "core/table.h"
#include "core/text.h"
#include "core/wordlist.h"
#include "platform/kept_copies_offer.h"
#include "platform/prompts.h"
#include "state/workspace.h"

namespace numerel {
namespace {

// A user who reads every message and says Yes only to putting a torn
// list's old content back.
class SoakPrompts : public Prompts {
public:
    void information(QWidget*, const QString& text) override { say("information", text); }
    void warning(QWidget*, const QString& text) override { say("warning", text); }
    void error(QWidget*, const QString& text) override {
        say("error", text);
        ++errors;
    }
    Answer question(QWidget*, const QString& text) override {
        say("question", text);
        return text.contains(QStringLiteral("Put that content back")) ? Answer::Yes : Answer::No;
    }
    QString openFile(QWidget*, const FileDialogOptions&) override { return {}; }
    QString saveFile(QWidget*, const FileDialogOptions&) override { return {}; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    void showFind(QWidget*, std::function<void(const QString&)>) override {}
    void showReplace(QWidget*, ReplaceHandlers) override {}
    int showModal(QDialog&) override { return 0; }
    void beep() override {}

    int errors = 0;

private:
    static void say(const char* kind, const QString& text) { std::cerr << kind << ": " << text.toStdString() << "\n"; }
};

int32_t totalOf(const std::string& tablePath, const std::string& word) {
    const TableFile file = readTableFile(tablePath);
    if (file.status != TableLoadStatus::Ok) throw FileError("cannot read " + tablePath);
    const EvalTable table = buildEvalTable(file.lines);
    return funcEvaluate(evaluatedText(word, ""), table);
}

int storeThroughWorkspace(const std::string& tablePath, const std::string& word, const std::string& home) {
    SoakPrompts prompts;
    ProgramFolders folders;
    folders.programs = folders.shipped = folders.home = home;
    folders.settings = home + "/settings";
    Workspace state(prompts, folders);
    state.ActiveTable = tablePath;
    state.procLoadEvalTable();
    state.awaitWordList();
    const int32_t total = totalOf(tablePath, word);
    if (!state.procStoreWord(word, "", total)) {
        std::cerr << "not stored: " << state.lastStoreRefusal().toStdString() << "\n";
        return 1;
    }
    if (!state.procSaveWordList() || prompts.errors != 0) return 1;
    std::cout << "stored " << buildWordLine(word, "", total) << std::endl;
    return 0;
}

int storeThroughEditor(const std::string& tablePath, const std::string& word) {
    const std::string file = replaceExtension(tablePath, ".gdb");
    WordList words;
    if (words.load(file) == WordListLoad::Unreadable) {
        std::cerr << "unreadable: " << words.loadError() << "\n";
        return 1;
    }
    // What Edit Words hands back: the lines shown, with the one typed.
    std::vector<std::string> lines = words.lines().lines();
    const std::string line = buildWordLine(word, "", totalOf(tablePath, word));
    lines.push_back(line);
    words.replaceAll(lines);
    try {
        words.save();
    } catch (const NumerelError& e) {
        std::cerr << "not saved: " << e.what() << "\n";
        return 1;
    }
    std::cout << "stored " << line << std::endl;
    return 0;
}

// The time of a file changes as a save of it begins (its room is reserved,
// then its bytes copied); polled without pause, so the kill lands a chosen
// while after that, inside the save.
int killOnChange(const std::string& file, long microseconds, const std::vector<pid_t>& victims) {
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0) return 1;
    const auto anyAlive = [&] {
        for (const pid_t victim : victims)
            if (::kill(victim, 0) == 0) return true;
        return false;
    };
    for (;;) {
        struct stat now {};
        if (!anyAlive()) return 1;  // they all ended first
        if (::stat(file.c_str(), &now) == 0 &&
            (now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec)) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
            while (std::chrono::steady_clock::now() < until) {
            }
            for (const pid_t victim : victims) ::kill(victim, SIGKILL);
            return 0;
        }
    }
}

int start() {
    SoakPrompts prompts;
    offerKeptCopies(prompts, nullptr);
    return prompts.errors == 0 ? 0 : 1;
}

}  // namespace
}  // namespace numerel

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "workspace" && argc == 5) return numerel::storeThroughWorkspace(argv[2], argv[3], argv[4]);
        if (command == "editor" && argc == 4) return numerel::storeThroughEditor(argv[2], argv[3]);
        if (command == "start" && argc == 2) return numerel::start();
        if (command == "kill-on-change" && argc >= 5) {
            std::vector<pid_t> victims;
            for (int i = 4; i < argc; ++i) victims.push_back(std::stoi(argv[i]));
            return numerel::killOnChange(argv[2], std::stol(argv[3]), victims);
        }
    } catch (const std::exception& e) {
        std::cerr << "failed: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: soak_writer workspace TABLE WORD HOME | editor TABLE WORD | start | kill-on-change FILE MICROSECONDS PID...\n";
    return 2;
}
