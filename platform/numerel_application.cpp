#include "platform/numerel_application.h"

#include <cstdio>
#include <exception>

#include "platform/prompts.h"
#include "platform/runtime_folder.h"
#include "platform/text_encoding.h"

namespace numerel {

namespace {

// Runs before the application object exists, which is when Qt looks for the
// runtime folder.
int& preparedArguments(int& argc) {
    ensurePrivateRuntimeFolder();
    return argc;
}

}  // namespace

NumerelApplication::NumerelApplication(int& argc, char** argv) : QApplication(preparedArguments(argc), argv) {}

bool NumerelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUncaught(bytesToShown(e.what()).text);
    } catch (...) {
        showUncaught(QStringLiteral("Unknown error"));
    }
    return false;
}

void NumerelApplication::showUncaught(const QString& text) {
    if (prompts_) {
        prompts_->error(activeWindow(), text);
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

}  // namespace numerel
