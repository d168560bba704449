// The one table of the systems: every list of the five takes its order and
// its names from it.
#include "state/systems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/paths.h"
#include "tests/support/test_paths.h"

namespace numerel {
namespace {

TEST(SystemTable, EachRowDescribesTheSystemOfItsPlace) {
    for (size_t i = 0; i < kSystemCount; ++i) {
        const SystemRow& row = systemRows()[i];
        EXPECT_EQ(static_cast<size_t>(row.system), i) << row.name;
        EXPECT_EQ(&systemRow(row.system), &row) << row.name;
        EXPECT_STREQ(systemName(row.system), row.name);
    }
}

// A list in another order still names each system once.
TEST(SystemTable, EveryOrderListsEachSystemOnce) {
    const struct {
        const char* name;
        int SystemRow::*place;
    } orders[] = {{"tool bar", &SystemRow::toolBarPlace},
                  {"settings file", &SystemRow::settingsPlace},
                  {"comparison of table names", &SystemRow::comparedPlace},
                  {"Compare's folders", &SystemRow::compareFolderPlace}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        std::set<NumerelSystem> seen;
        int last = -1;
        for (const SystemRow* row : systemsBy(order.place)) {
            seen.insert(row->system);
            EXPECT_GT(row->*order.place, last) << row->name << " shares its place";
            last = row->*order.place;
        }
        EXPECT_EQ(seen.size(), kSystemCount);
    }
}

// No two systems share a name, a settings key, a menu item, a button or a shortcut.
TEST(SystemTable, NamesKeysItemsButtonsAndShortcutsAreTheirSystemsOwn) {
    const struct {
        const char* name;
        const char* SystemRow::*field;
    } fields[] = {{"name", &SystemRow::name},         {"settings key", &SystemRow::tableKey},
                  {"menu item", &SystemRow::menuItem}, {"menu caption", &SystemRow::menuCaption},
                  {"keypad item", &SystemRow::keypadItem}, {"tool button", &SystemRow::toolButton}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        std::set<std::string> texts;
        size_t given = 0;
        for (const SystemRow& row : systemRows())
            if (const char* text = row.*field.field) {
                texts.insert(text);
                ++given;
            }
        EXPECT_EQ(texts.size(), given);
    }
    std::set<int> shortcuts;
    for (const SystemRow& row : systemRows()) shortcuts.insert(row.shortcut);
    EXPECT_EQ(shortcuts.size(), kSystemCount);
}

// The shipped and restored tables are files of the shipped Data folder, in
// the system's own folder (found without regard to case, as the program
// finds them).
TEST(SystemTable, ShippedAndRestoredTablesLieInTheSystemsFolderOfTheShippedData) {
    const std::string data = (test_paths::sourceFolder() / "data/Data").string();
    for (const SystemRow& row : systemRows()) {
        for (const char* table : {row.shippedTable, row.restoredTable}) {
            if (!table) continue;
            SCOPED_TRACE(table);
            EXPECT_EQ(std::string(table).rfind(std::string(row.name) + "/", 0), 0u);
            EXPECT_TRUE(std::filesystem::is_regular_file(findFileNoCase(joinPath(data, table))));
        }
    }
}

TEST(SystemTable, EnglishAloneHasNoKeypadAndKeepsItsTableOnRestore) {
    for (const SystemRow& row : systemRows()) {
        SCOPED_TRACE(row.name);
        const bool english = row.system == NumerelSystem::English;
        EXPECT_EQ(row.hasKeypad(), !english);
        EXPECT_EQ(row.restoredTable == nullptr, english);
    }
}

}  // namespace
}  // namespace numerel
