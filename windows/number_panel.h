#pragma once

#include <cstdint>
#include <optional>

#include <QLabel>
#include <QString>

namespace numerel {

// The help topic of the number properties.
inline constexpr int kHelpNumber = 8;

// What a total is, in a few words a line: "73: the 21st prime, ...".
QString numberPropertiesText(int32_t number);
// The same for a tooltip: a caption, then the properties, wrapped at a
// readable width.
QString numberPropertiesTip(const QString& caption, int32_t number);

// A label that tells what a total is; empty when there is none. Its text
// can be selected with the mouse and the keyboard, for copying.
class NumberPanel : public QLabel {
    Q_OBJECT
public:
    explicit NumberPanel(QWidget* parent = nullptr);
    void showNumber(std::optional<int32_t> number);
    std::optional<int32_t> number() const { return number_; }

private:
    std::optional<int32_t> number_;
};

}  // namespace numerel
