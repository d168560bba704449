#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace numerel {

// A borderless note under the calculator window with the explanation of a
// button; a click on its text closes it, and a closed note is destroyed.
class HintWindow : public QWidget {
    Q_OBJECT
public:
    // The calculator window owns the note and is the window it sits under.
    HintWindow(QWidget& calculator, const QString& text);

protected:
    // Sized and placed on every showing: under the calculator, half its
    // client width, tall enough for the wrapped text and one line more.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closing_ = false;  // Escape was pressed: the note is on its way out
    void textClicked();
    int wrappedLineCount(int clientWidth) const;
    int hintHeight(int lines) const;

    QWidget& calculator_;
    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace numerel
