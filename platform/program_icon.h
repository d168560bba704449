#pragma once

#include <QIcon>
#include <QPixmap>

namespace numerel {

// The program's icon, drawn: a Hebrew aleph on a blue tile.
QPixmap numerelIcon(int size);
// The icon of every window: the installed theme's "numerel", else the drawn one.
QIcon programWindowIcon();

}  // namespace numerel
