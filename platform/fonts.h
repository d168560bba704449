#pragma once

#include <QFont>
#include <QString>

namespace numerel {

// A font asked for by the family the windows were designed with ("Arial",
// "Courier New", "MS Sans Serif"); where that family is not installed, the
// style hint lets the system pick the nearest one of the same kind.
QFont fontNamed(const QString& family, QFont::StyleHint hint, int pixels, bool bold = false);

}  // namespace numerel
