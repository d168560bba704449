#include "platform/settings_file.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/paths.h"
#include "platform/program_folders.h"

namespace numerel {

namespace {

// A settings file is a few lines; anything far larger is not ours.
constexpr size_t kMaxSettingsBytes = 1 << 20;

void configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);  // paths are bytes; they pass through unchanged
    ini.SetSpaces(false);
    ini.SetMultiLine(true);
}

// An unreadable or garbled file reads as empty; false then, unless the file
// is simply not there yet.
bool loadInto(CSimpleIniA& ini, const std::string& path, std::string* why = nullptr) {
    ReadResult file = readFileBytes(path, kMaxSettingsBytes);
    if (file.status == ReadStatus::Missing) return true;
    if (file.status != ReadStatus::Ok) {
        if (why) *why = file.status == ReadStatus::TooLarge ? std::string("the file is too large for settings") : file.error;
        return false;
    }
    // Read whole: UTF-16 (as a settings file saved by a "Unicode" editor)
    // as UTF-8, and past a stray NUL, which would end the parser's text and
    // so lose every key after it at the next write. Its keys are ASCII, so
    // UTF-16 shows in its NUL bytes, with a byte-order mark or without; a
    // mark before 8-bit text is a garbled first line, nothing more.
    std::string_view units = file.bytes;
    if (units.starts_with("\xFF\xFE") || units.starts_with("\xFE\xFF")) units.remove_prefix(2);
    if (std::optional<std::string> utf8 = utf8FromUnmarkedUtf16(units)) file.bytes = std::move(*utf8);
    std::erase(file.bytes, '\0');
    if (ini.LoadData(file.bytes.data(), file.bytes.size()) < 0) {
        ini.Reset();
        configure(ini);
        if (why) *why = "the file cannot be read as settings";
        return false;
    }
    return true;
}

}  // namespace

std::string SettingsFile::read(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
    CSimpleIniA ini;
    configure(ini);
    loadInto(ini, path_);
    const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? std::string(value) : fallback;
}

SettingsFile::Values SettingsFile::readSection(const std::string& section) const {
    CSimpleIniA ini;
    configure(ini);
    loadInto(ini, path_);
    Values values;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section.c_str(), keys);
    for (const auto& key : keys) {
        const char* value = ini.GetValue(section.c_str(), key.pItem, "");
        values.emplace(key.pItem, value);  // the first of repeated keys wins
    }
    return values;
}

void SettingsFile::write(const std::string& section, const std::string& key, const std::string& value) {
    writeAll(section, {{key, value}});
}

void SettingsFile::writeAll(const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    CSimpleIniA ini;
    configure(ini);
    // Writing over a file that could not be read would lose its other keys.
    if (std::string why; !loadInto(ini, path_, &why))
        throw FileError("Cannot write file " + path_ + ": " + why + "; it is left as it is");
    for (const auto& [key, value] : values) {
        // Taken out and put back, so the keys stand in the order given.
        ini.Delete(section.c_str(), key.c_str());
        ini.SetValue(section.c_str(), key.c_str(), value.c_str());
    }
    std::string bytes;
    if (ini.Save(bytes) < 0) throw FileError("Cannot create file " + path_);
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);  // a failure shows in the write
    }
    writeBytesAtomic(path_, bytes);
}

std::string configFilePath(const std::string& name) {
    return joinPath(joinPath(UserFolders::fromEnvironment().configHome, "Numerel"), name);
}

}  // namespace numerel
