#include "platform/program_icon.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "platform/fonts.h"

namespace numerel {

QPixmap numerelIcon(int size) {
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x9c));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    painter.setPen(Qt::white);
    painter.setFont(fontNamed(QStringLiteral("DejaVu Sans"), QFont::SansSerif, size * 3 / 4, true));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(0x05D0)));
    return icon;
}

QIcon programWindowIcon() { return QIcon::fromTheme(QStringLiteral("numerel"), QIcon(numerelIcon(64))); }

}  // namespace numerel
