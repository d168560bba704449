#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

// A tiny Bible module made with imp2vs (libsword-utils) from imp text
// ("$$$Gen 1:1\nIn the beginning\n..."), in the SWORD folder sword/ of dir:
// its data in modules/texts/ztext/NAME, its configuration in
// mods.d/NAME.conf with the extra lines added. Call it inside
// ASSERT_NO_FATAL_FAILURE: it fails the test when imp2vs does.
inline void makeSwordModule(const TempDir& dir, const std::string& name, const std::string& version,
                            const std::string& description, const std::string& imp, const std::string& extra = "") {
    const std::string data = dir.file("sword/modules/texts/ztext/" + name);
    std::filesystem::create_directories(data);
    const std::string source = dir.write(name + ".imp", imp);
    const std::string command = "imp2vs '" + source + "' -o '" + data + "/' -z z > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "imp2vs (libsword-utils) could not make the module";
    dir.write("sword/mods.d/" + name + ".conf",
              "[" + name + "]\nDataPath=./modules/texts/ztext/" + name +
                  "/\nModDrv=zText\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
                  "Versification=KJV\nGlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISFootnotes\n"
                  "Version=" + version + "\nDescription=" + description + "\nLang=en\n" + extra);
}
