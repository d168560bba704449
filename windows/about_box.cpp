#include "windows/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/fonts.h"

namespace numerel {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About Numerel "));
    setFixedSize(242, 108);
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13));
    setWindowIcon(QIcon(numerelIcon(32)));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(rect());

    // Inside the panel's 4-pixel border: the caption across the top, level
    // with the icon at its left, and a line under both.
    Label1 = new QLabel(QStringLiteral("version"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 19));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    // Centred at y 24 (13 + 11), as is the icon (8 + 16); the right edge is 234, where Bevel1 ends
    // too.
    Label1->setGeometry(44, 13, 242 - 44 - 8, 22);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(numerelIcon(32));
    Image1->setGeometry(8, 8, 32, 32);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 46, 242 - 16, 2);

    for (QWidget* control : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Label1),
                             static_cast<QWidget*>(Image1)})
        control->installEventFilter(this);
}

void AboutBox::closeBox() { accept(); }

void AboutBox::closeOnClick() { accept(); }

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Panel1 || watched == Label1 || watched == Image1) &&
        event->type() == QEvent::MouseButtonRelease) {
        // Returning true stops the release here, so it does not travel on to mouseReleaseEvent and
        // accept the dialog a second time.
        closeBox();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::mouseReleaseEvent(QMouseEvent*) { closeOnClick(); }

void AboutBox::showEvent(QShowEvent* event) {
    // For an available area of 1920 by 1040 at the origin the centres are (959, 519) and (120,
    // 53), so the box goes to (839, 466).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace numerel
