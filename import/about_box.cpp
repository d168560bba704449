/*
 * Builds a small frameless box of fixed size, its two labels and button placed by hand in pixels,
 * and centres it whenever it is shown. A click on the button and a mouse press on the box itself
 * both end in accept(), so the caller gets the same result from either.
 */
#include "import/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/fonts.h"

namespace numerel {

SivranoAboutBox::SivranoAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TAbout"));
    setWindowTitle(QStringLiteral("About Sivrano"));
    setFixedSize(237, 93);
    const QFont font = fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13);
    setFont(font);
    setAutoFillBackground(true);

    // The labels take no clicks, so a click on them reaches the box.
    auto* title = new QLabel(QStringLiteral("Sivrano 1.96 Numerel add-on"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = font;
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 8, 237, 20);

    btnClose = new QPushButton(QStringLiteral("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(80, 33, 77, 27);
    btnClose->setDefault(true);
    // The button takes its own left clicks, so they do not reach mousePressEvent and need this
    // connection.
    connect(btnClose, &QPushButton::clicked, this, &SivranoAboutBox::closeWindow);

    auto* notice = new QLabel(QStringLiteral("Imports text files into Numerel word lists."), this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    QFont small = font;
    small.setPixelSize(10);
    notice->setFont(small);
    notice->setAlignment(Qt::AlignCenter);
    notice->setGeometry(0, 70, 237, 16);
}

void SivranoAboutBox::closeWindow() { accept(); }

void SivranoAboutBox::mousePressEvent(QMouseEvent*) { accept(); }

void SivranoAboutBox::showEvent(QShowEvent* event) {
    // move() sets the top-left corner, hence the subtraction: on a 1920x1080 area at the origin,
    // (959, 539) less (118, 46) gives (841, 493).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace numerel
