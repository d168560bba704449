#pragma once

#include <QPointer>

#include "platform/desktop.h"

class QDialog;
class QTextBrowser;

namespace numerel {

class QtDesktop : public Desktop {
public:
    // helpFolder: the folder of the shipped help pages.
    explicit QtDesktop(QString helpFolder) : helpFolder_(std::move(helpFolder)) {}
    ~QtDesktop() override;

    ProgramRun runAndWait(const QString& program, const QStringList& arguments) override;
    bool startDetached(const QStringList& programs) override;
    bool openFolder(const QString& folder) override;
    bool openFile(const QString& path) override;
    void showHelp(QWidget* parent, int topic) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    void tellScreenReader(QWidget& control, Spoken what, const QString& text) override;

private:
    QString helpFolder_;
    QPointer<QDialog> helpWindow_;
    // A child of the help window, so it may be used only while helpWindow_ is not null; showHelp
    // sets both together.
    QTextBrowser* helpBrowser_ = nullptr;
};

}  // namespace numerel
