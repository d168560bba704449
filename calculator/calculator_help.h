#pragma once

// Help topics of the calculator's parts. A control or menu carries its topic
// in a property; Help on this looks for it from the focus upwards.
namespace numerel {

inline constexpr int kHelpCalculator = 1;
inline constexpr int kHelpSystems = 5;
inline constexpr int kHelpCustom = 6;
inline constexpr int kHelpFileMenu = 101;
inline constexpr int kHelpEditMenu = 102;
inline constexpr const char* kHelpProperty = "helpTopic";

}  // namespace numerel
