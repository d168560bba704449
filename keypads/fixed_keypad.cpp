#include "keypads/fixed_keypad.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "platform/fonts.h"
#include "platform/window_frames.h"

namespace numerel {

namespace {

QString shown(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The letter picture: letters in the given ink on a transparent ground, one
// size and one baseline for all keys of a keypad, smaller only where the
// letters would not fit side by side. It is drawn at the screen's scale, so
// the letters stay sharp on a high-density screen.
QPixmap letterPicture(const QString& letters, const FixedKeypadLayout& layout, const QColor& ink, qreal scale) {
    QPixmap picture(QSize(layout.pictureWidth, layout.pictureHeight) * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QFont font = fontNamed(shown(layout.pictureFamily), QFont::SansSerif, layout.pictureHeight * 5 / 6);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(letters) > layout.pictureWidth)
        font.setPixelSize(font.pixelSize() - 1);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, layout.pictureWidth, layout.pictureHeight), Qt::AlignCenter, letters);
    return picture;
}

// The key's frame takes this much on each side.
constexpr int kKeyFrame = 2;

// The caption font of a keypad: Arial at the designed height. Where the
// installed stand-in for Arial is wider, so that a caption would not fit on
// its key, a condensed face and then a smaller height are used, one font
// for all keys of the keypad.
QFont captionFont(const FixedKeypadLayout& layout) {
    const int room = layout.keyWidth - 2 * kKeyFrame;
    auto fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const FixedKeyDescription& key : layout.keys)
            if (metrics.horizontalAdvance(shown(key.caption)) > room) return false;
        return true;
    };
    QFont font = fontNamed(QStringLiteral("Arial"), QFont::SansSerif, layout.captionPixels);
    if (fits(font)) return font;
    font.setStretch(QFont::Condensed);
    while (!fits(font) && font.pixelSize() > 8) font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// A key face: the letter picture with the caption right under it, the two
// centred together on the key. The style draws the key itself, so pressed
// and hovered keys look like any other button.
class FixedKey : public QToolButton {
public:
    FixedKey(const FixedKeyDescription& key, const FixedKeypadLayout& layout, const QFont& font, QWidget* parent)
        : QToolButton(parent), letters_(shown(key.picture)), layout_(layout) {
        setObjectName(shown(key.name));
        setText(shown(key.caption));
        setIcon(QIcon(currentPicture()));
        setIconSize(QSize(layout.pictureWidth, layout.pictureHeight));
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setFont(font);
        // The keyboard stays with the calculator window.
        setFocusPolicy(Qt::NoFocus);
        const KeyPlace place = keyPlace(layout, key);
        setGeometry(place.x, place.y, layout.keyWidth, layout.keyHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        const QFontMetrics metrics(font());
        const QSize picture = iconSize();
        const int faceHeight = picture.height() + metrics.height();
        int top = (height() - faceHeight) / 2;
        if (isDown()) top += 1;
        painter.drawPixmap((width() - picture.width()) / 2, top, currentPicture());
        painter.setPen(ink());
        painter.drawText(QRect(0, top + picture.height(), width(), metrics.height()), Qt::AlignCenter, text());
    }

private:
    // The letters take the caption's colour, which follows the theme (light
    // letters on a dark one).
    QColor ink() const {
        return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    }

    // The picture for the present colours and screen, drawn again when
    // either has changed.
    const QPixmap& currentPicture() {
        const QColor colour = ink();
        const qreal scale = devicePixelRatioF();
        if (picture_.isNull() || colour != pictureInk_ || scale != picture_.devicePixelRatio()) {
            picture_ = letterPicture(letters_, layout_, colour, scale);
            pictureInk_ = colour;
            setIcon(QIcon(picture_));
        }
        return picture_;
    }

    QString letters_;
    const FixedKeypadLayout& layout_;
    QPixmap picture_;
    QColor pictureInk_;
};

}  // namespace

FixedKeypad::FixedKeypad(const FixedKeypadLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), layout_(layout) {
    setObjectName(shown(layout.name));
    setWindowTitle(shown(layout.title));
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13));
    setFixedSize(layout.clientWidth, layout.clientHeight);
    // Read by the calculator's help on the part under the pointer.
    setProperty("helpTopic", layout.helpTopic);
    createKeys();
    keepKeyboardAway(*this);
}

void FixedKeypad::createKeys() {
    const QFont font = captionFont(layout_);
    for (size_t index = 0; index < layout_.keys.size(); ++index) {
        auto* key = new FixedKey(layout_.keys[index], layout_, font, this);
        connect(key, &QToolButton::clicked, this, [this, index] { emit keyPressed(static_cast<int>(index)); });
    }
}

void placeKeypadBelow(QWidget& keypad, const QWidget& calculator, std::initializer_list<const QWidget*> others) {
    // Until the keypad is framed, the calculator's frame stands in for its own.
    const FrameMargins margins = frameMarginsOf(keypad, &calculator);
    const WindowBox host = frameBoxOf(calculator);
    const WindowBox own = frameBoxOf(keypad, margins);
    std::vector<WindowBox> taken{host};
    for (const WindowBox& frame : visibleFrames(others)) taken.push_back(frame);
    setFrameBox(keypad, placeFrame(belowOf(host, own.width, own.height), availableScreenOf(calculator), taken), margins);
}

void keepKeyboardAway(QWidget& keypad) {
    // A window manager would otherwise activate the keypad for the click on
    // a key, often after the key has handed the keyboard back.
    keypad.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    keypad.setAttribute(Qt::WA_ShowWithoutActivating);
}

// The close is accepted: a window without delete-on-close is only hidden by
// it, and a refused close would also refuse the program's quit.
void FixedKeypad::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

HebrewKeypad::HebrewKeypad(QWidget* parent) : FixedKeypad(hebrewKeypadLayout(), parent) {}
GreekKeypad::GreekKeypad(QWidget* parent) : FixedKeypad(greekKeypadLayout(), parent) {}
EnochianKeypad::EnochianKeypad(QWidget* parent) : FixedKeypad(enochianKeypadLayout(), parent) {}

}  // namespace numerel
