#include "import/sivrano_steps.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QProgressBar>

#include "import/import_evaluator.h"
#include "import/parse_dialog.h"
#include "import/results_area.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"

namespace numerel {

SivranoWindow::BusyState::BusyState(SivranoWindow& window, bool grey)
    : window_(window), grey_(grey), focus_(QApplication::focusWidget()) {
    window_.Busy = true;
    window_.setEnabled(false);
    if (grey_) window_.RichEdit1->setGrey(true);
    window_.ProgressBar1->reset();
    window_.ProgressBar1->show();
    window_.PumpClock.start();
}

SivranoWindow::BusyState::~BusyState() {
    window_.ProgressBar1->hide();
    if (grey_) window_.RichEdit1->setGrey(false);
    window_.setEnabled(true);
    window_.Busy = false;
    if (focus_) focus_->setFocus();
}

bool SivranoWindow::Steps::ask(Question question, const std::string& wordList) {
    QString text;
    switch (question) {
        case Question::Recalc:
            text = QStringLiteral("Recalc ") + shownText(window_.Zel.WordFileName) + QStringLiteral(" using ") +
                   shownText(window_.Zel.TableName) + QStringLiteral("?");
            break;
        case Question::Append: text = QStringLiteral("Append to open Words list?"); break;
        case Question::ReplaceWordList:
            text = QStringLiteral("Do you want to replace ") + shownText(wordList) +
                   QStringLiteral(" with the displayed list of words?");
            // Another program's words since the read are kept, and the user is told so.
            if (window_.TableWords.file() == wordList && window_.TableWords.changedOnDisk()) {
                // Nothing at all in its place (a folder there is no list, and cannot be written).
                std::error_code unknown;
                if (!std::filesystem::exists(std::filesystem::symlink_status(wordList, unknown)))
                    text += QStringLiteral(" The file was deleted or moved by another program since Sivrano read "
                                           "it: the words shown are written to it anew.");
                else
                    text += QStringLiteral(" The file changed on disk since Sivrano read it: the words other "
                                           "programs added meanwhile are kept.");
            }
            break;
    }
    return window_.prompts.question(&window_, text) == Answer::Yes;
}

void SivranoWindow::Steps::status(const char* text) { window_.setStatus(QString::fromLatin1(text)); }

void SivranoWindow::Steps::error(const char* text) { window_.prompts.error(&window_, QString::fromLatin1(text)); }

void SivranoWindow::Steps::chooseParseMode() { window_.prompts.showModal(*window_.fParse); }

void SivranoWindow::Steps::whileBusy(bool grey, const std::function<void()>& work) {
    BusyState busy(window_, grey);
    work();
}

void SivranoWindow::Steps::whileWaiting(const std::function<void()>& work) {
    CursorOverride busy;
    work();
}

void SivranoWindow::Steps::show(std::vector<std::string> lines) {
    // The evaluator's entries are shown now and not needed again: a list of
    // a million lines is not held twice.
    window_.Zel.Entries.assign({});
    window_.procSetShown(std::move(lines));
    window_.RichEdit1->setGrey(false);
}

bool SivranoWindow::Steps::writeShownList(const std::string& path) { return window_.writeShownList(path); }

bool SivranoWindow::Steps::saveResults() { return window_.funcSaveResults(); }

}  // namespace numerel
