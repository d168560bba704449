#include "state/systems.h"

#include <algorithm>

namespace numerel {

namespace {

constexpr std::array<SystemRow, kSystemCount> kRows{{
    {NumerelSystem::Enochian, "Enochian", "Enochian Table", "Enochian/Enochian (Vantrel).tab",
     "Enochian/Enochian (Vantrel).tab", "Enochian1", "&Enochian", Qt::Key_F5, "Enochian2", "SpeedButton9", u'A',
     "Enochian", 0, 1, 1, 1},
    {NumerelSystem::Greek, "Greek", "Greek Table", "Greek/Greek (Keypad).tab", "Greek/Greek (Keypad).tab", "Greek1",
     "&Greek", Qt::Key_F6, "Greek2", "SpeedButton10", u'\u0394', "DejaVu Sans", 1, 3, 0, 2},
    // Restore Defaults names the Hebrew table with a capital P; file names
    // are found without regard to case.
    {NumerelSystem::Hebrew, "Hebrew", "Hebrew Table", "Hebrew/Hebrew (Keypad).tab", "Hebrew/Hebrew (KeyPad).tab",
     "Hebrew1", "&Hebrew", Qt::Key_F7, "Hebrew2", "SpeedButton11", u'\u05D0', "DejaVu Sans", 2, 2, 2, 3},
    {NumerelSystem::Custom, "Custom", "Custom Table", "Custom/Coptic (Custom Keypad).tab",
     "Custom/Coptic (Custom Keypad).tab", "Custom1", "&Custom", Qt::Key_F8, "Custom2", "SpeedButton13", u'?', "Arial",
     4, 4, 3, 4},
    // No keypad, never compared; Restore Defaults keeps its table.
    {NumerelSystem::English, "English", "English Table", "English/New Aeon English Qabala.tab", nullptr, "English1",
     "E&nglish", Qt::Key_F9, nullptr, "English", u'A', "Arial", 3, 0, 4, 0},
}};

}  // namespace

std::span<const SystemRow, kSystemCount> systemRows() { return kRows; }

const SystemRow& systemRow(NumerelSystem system) { return kRows[static_cast<size_t>(system)]; }

std::array<const SystemRow*, kSystemCount> systemsBy(int SystemRow::*place) {
    std::array<const SystemRow*, kSystemCount> rows{};
    for (size_t i = 0; i < kSystemCount; ++i) rows[i] = &kRows[i];
    std::sort(rows.begin(), rows.end(), [place](const SystemRow* a, const SystemRow* b) { return a->*place < b->*place; });
    return rows;
}

const char* systemName(NumerelSystem system) { return systemRow(system).name; }

}  // namespace numerel
