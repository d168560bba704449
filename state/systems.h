#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <QtCore/qnamespace.h>

namespace numerel {

// The systems, in the order the System menu lists them.
enum class NumerelSystem { Enochian, Greek, Hebrew, Custom, English };

inline constexpr size_t kSystemCount = 5;

// Everything the program says about one system, for every place that lists
// the five: the settings, the System menu and its Set Keypad Table items,
// the tool bar, the keypads and Compare's folders.
struct SystemRow {
    NumerelSystem system;
    const char* name;           // as messages say it; also its folder below the data folder
    const char* tableKey;       // the settings key of its system table
    const char* shippedTable;   // its system table as shipped, below the data folder
    const char* restoredTable;  // what Restore Defaults makes it, below the data folder; none: kept
    const char* menuItem;       // its System menu item (objectName) and the item's caption
    const char* menuCaption;
    Qt::Key shortcut;
    const char* keypadItem;  // its Set Keypad Table item (objectName); none: the system has no keypad
    const char* toolButton;  // its tool bar button (objectName); the hint says name + " System"
    char16_t toolFace;       // the letter on the button, in this family
    const char* toolFaceFamily;
    // Where it comes in the lists whose order is not the menu's.
    int toolBarPlace;
    int settingsPlace;       // the order of the table keys in the settings file
    int comparedPlace;       // a table is compared with the keypad systems' tables in this order
    int compareFolderPlace;  // the order of the system folders in Compare's "All systems"

    bool hasKeypad() const { return keypadItem != nullptr; }
};

// The rows in the System menu's order.
std::span<const SystemRow, kSystemCount> systemRows();
const SystemRow& systemRow(NumerelSystem system);
// The rows in the order one of their place fields gives.
std::array<const SystemRow*, kSystemCount> systemsBy(int SystemRow::*place);

// Of five things kept one per system (in the menu's order), the system's.
template <typename T>
T& oneOfSystems(NumerelSystem system, T& enochian, T& greek, T& hebrew, T& custom, T& english) {
    switch (system) {
        case NumerelSystem::Enochian: return enochian;
        case NumerelSystem::Greek: return greek;
        case NumerelSystem::Hebrew: return hebrew;
        case NumerelSystem::Custom: return custom;
        case NumerelSystem::English: break;
    }
    return english;
}

// The system's name as the messages say it.
const char* systemName(NumerelSystem system);

}  // namespace numerel
