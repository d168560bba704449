#include "platform/fonts.h"

namespace numerel {

QFont fontNamed(const QString& family, QFont::StyleHint hint, int pixels, bool bold) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace numerel
