// Numerel: the gematria calculator.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/program_icon.h"
#include "calculator/calculator_window.h"
#include "calculator/numerel_program.h"
#include "core/engine.h"
#include "platform/command_line.h"
#include "platform/numerel_application.h"
#include "platform/program_folders.h"
#include "platform/qt_desktop.h"
#include "platform/qt_prompts.h"
#include "platform/text_encoding.h"
#include "state/workspace.h"

int main(int argc, char** argv) {
    if (const auto text = numerel::informationOption(
            argc, argv, "numerel", "Usage: numerel [--help | --version]\nStarts the Numerel gematria calculator.\n")) {
        std::cout << *text;
        return 0;
    }
    numerel::NumerelApplication app(argc, argv);
    numerel::NumerelApplication::setApplicationName(QStringLiteral("Numerel"));
    numerel::NumerelApplication::setDesktopFileName(QStringLiteral("numerel"));
    // Every window carries the program's icon: the installed theme's, else the drawn one.
    numerel::NumerelApplication::setWindowIcon(numerel::programWindowIcon());
    numerel::QtPrompts prompts;
    app.setErrorPrompts(&prompts);

    const numerel::ProgramFolders folders = numerel::locateProgramFolders(
        numerel::pathToBytes(QCoreApplication::applicationDirPath()), numerel::UserFolders::fromEnvironment());
    numerel::QtDesktop desktop(numerel::shownText(folders.helpFolder()));
    numerel::NumerelProgram program(prompts, desktop, folders);
    // For timing the start (bench/): with NUMEREL_EXIT_WHEN_SHOWN set, the
    // program ends once its window is shown and its event loop runs (set to
    // "loaded": once its word list is loaded too), printing its resident
    // memory; nothing is saved.
    if (const char* when = std::getenv("NUMEREL_EXIT_WHEN_SHOWN")) {
        const bool waitForList = std::string(when) == "loaded";
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&program, waitForList] {
            if (waitForList && program.workspace().wordListLoading()) return;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmRSS:", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        });
        poll->start(waitForList ? 5 : 0);
    }
    // For timing a save (bench/): with NUMEREL_STORE_AND_CLOSE set to a word,
    // the program stores that word once the window is shown and closes as a
    // user closes it, saving the word list.
    if (const char* word = std::getenv("NUMEREL_STORE_AND_CLOSE")) {
        QTimer::singleShot(0, &app, [&program, word = std::string(word)] {
            numerel::Workspace& state = program.workspace();
            state.procStoreWord(word, "bench", numerel::funcEvaluate(word, state.Table));
            program.calculator().close();
        });
    }
    return app.exec();
}
