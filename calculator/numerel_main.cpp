// Numerel: the gematria calculator.
#include <QCoreApplication>
#include <QDir>

#include "calculator/numerel_program.h"
#include "platform/numerel_application.h"
#include "platform/qt_desktop.h"
#include "platform/qt_prompts.h"
#include "platform/settings_file.h"
#include "platform/text_encoding.h"

int main(int argc, char** argv) {
    numerel::NumerelApplication app(argc, argv);
    numerel::NumerelApplication::setApplicationName(QStringLiteral("Numerel"));
    numerel::QtPrompts prompts;
    app.setErrorPrompts(&prompts);

    const QString folder = QCoreApplication::applicationDirPath();
    numerel::QtDesktop desktop(QDir(folder).filePath(QStringLiteral("help")));
    numerel::NumerelProgram program(prompts, desktop, numerel::pathToBytes(folder),
                                    numerel::configFilePath("Numerel.ini"));
    return app.exec();
}
