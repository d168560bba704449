/*
 * Puts a number's properties into one line of text, shared by the label and the tooltips.
 */
#include "windows/number_panel.h"

#include "core/number_properties.h"
#include "platform/tool_tip_text.h"

namespace numerel {

QString numberPropertiesText(int32_t number) {
    QStringList lines;
    for (const std::string& line : describeNumber(numberProperties(number))) lines << QString::fromStdString(line);
    // The joined properties go in last, so a percent sign in them cannot be taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(number).arg(lines.join(QStringLiteral("; ")));
}

QString numberPropertiesTip(const QString& caption, int32_t number) {
    return wrappingTip(caption + QLatin1Char('\n') + numberPropertiesText(number));
}

NumberPanel::NumberPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void NumberPanel::showNumber(std::optional<int32_t> number) {
    // Kept apart from the text: zero is a number with its own properties, while no number clears
    // the label.
    number_ = number;
    setText(number ? numberPropertiesText(*number) : QString());
}

}  // namespace numerel
