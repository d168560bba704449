#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

namespace numerel {

// One settings file of sections and keys. Every read goes to the file and
// every write replaces it whole, atomically, keeping its other keys.
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The value, or fallback when the file cannot be read or lacks the key.
    std::string read(const std::string& section, const std::string& key, const std::string& fallback) const;

    // Every key of a section, read in one pass; keys compared without regard
    // to case. An unreadable or garbled file gives no keys.
    using Values = std::map<std::string, std::string, LessNoCase>;
    Values readSection(const std::string& section) const;

    // Creates the file's folder when needed; throws FileError, also for a
    // file there that cannot be read (its keys would be lost), which is
    // then left as it is.
    void write(const std::string& section, const std::string& key, const std::string& value);

    // Writes many keys in one replacement of the file, in the order given
    // (they follow any other keys of the section). Throws FileError.
    void writeAll(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);

private:
    std::string path_;
};

// $XDG_CONFIG_HOME/Numerel/<name>, or ~/.config/Numerel/<name> without it.
std::string configFilePath(const std::string& name);

}  // namespace numerel
