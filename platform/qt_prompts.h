/*
 * Puts the program's questions to the user as Qt dialogs. Message, file, input and font dialogs
 * block until closed; find and replace stay open and report through the callbacks kept here.
 */
#pragma once

#include <QPointer>

#include "platform/prompts.h"

namespace numerel {

// The real dialogs.
class QtPrompts : public Prompts {
public:
    void information(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text) override;
    Answer questionDefaultNo(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& initial) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    void showFind(QWidget* parent, std::function<void(const QString&)> onFindNext) override;
    void showReplace(QWidget* parent, ReplaceHandlers handlers) override;
    int showModal(QDialog& dialog) override;
    void beep() override;

private:
    // The parent window may delete the dialog first; the pointer then turns null and the next
    // showFind builds a new one.
    QPointer<QDialog> findDialog_;
    // Looked up at each click, so calling showFind again swaps the callback without a new
    // connection.
    std::function<void(const QString&)> onFindNext_;
    QPointer<QDialog> replaceDialog_;
    ReplaceHandlers replaceHandlers_;
};

}  // namespace numerel
