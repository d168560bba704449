#pragma once

#include <QPalette>
#include <QWidget>

namespace numerel {

// The notes beside the calculator show their text in the desktop's
// tool-tip colours.
inline void useToolTipColours(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    widget.setPalette(palette);
}

}  // namespace numerel
