// Sivrano: imports text files into a table's word list. Numerel starts it
// with the table's path as the only argument.
#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "import/import_evaluator.h"
#include "import/results.h"
#include "import/sivrano_window.h"
#include "platform/command_line.h"
#include "platform/numerel_application.h"
#include "platform/program_icon.h"
#include "platform/program_folders.h"
#include "platform/qt_prompts.h"
#include "platform/text_encoding.h"

int main(int argc, char** argv) {
    if (const auto text = numerel::informationOption(
            argc, argv, "sivrano",
            "Usage: sivrano [TABLE.tab]\nStarts Sivrano, which imports text files into the word list of a table.\n")) {
        std::cout << *text;
        return 0;
    }
    numerel::NumerelApplication app(argc, argv);
    numerel::NumerelApplication::setApplicationName(QStringLiteral("Sivrano"));
    numerel::NumerelApplication::setDesktopFileName(QStringLiteral("sivrano"));
    numerel::NumerelApplication::setWindowIcon(numerel::programWindowIcon());
    numerel::QtPrompts prompts;
    app.setErrorPrompts(&prompts);

    // Qt has taken its own options out of argv; the first one left is ours.
    std::optional<std::string> table;
    if (argc > 1) table = numerel::funcUnquoteArgument(argv[1]);

    // Beside the program in a portable copy, in the user's folder when installed.
    const numerel::ProgramFolders folders = numerel::locateProgramFolders(
        numerel::pathToBytes(QCoreApplication::applicationDirPath()), numerel::UserFolders::fromEnvironment());
    numerel::ImportEvaluator zel;
    numerel::SivranoWindow window(zel, prompts, folders.settingsFile("sivrano.INI"), table);
    // Started from the menu, its dialogs open where the user's tables are.
    std::error_code unknown;
    window.setStartFolder(std::filesystem::is_directory(folders.userData(), unknown) ? folders.userData() : folders.home);
    window.start();
    app.exec();
    return 0;
}
