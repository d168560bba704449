#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>

namespace numerel {

// Every page the program prints keeps half an inch clear on each side, the
// printed list and the editor's text alike.
inline constexpr double kPrintMarginMm = 12.7;

inline void setPrintMargins(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                          QPageLayout::Millimeter);
}

}  // namespace numerel
