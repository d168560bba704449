#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/plain_text_reader.h"  // TextLoad

// SWORD Bible modules (the format of the Linux Bible programs) as texts to
// search, read through libsword. This file pair is the only code that
// includes libsword; it is built as its own library (numerel_sword), linked
// by numerel-cli and the windows, so the rest of the core stays standard C++.
namespace numerel {

// An installed Bible module, as its configuration says.
struct SwordModuleInfo {
    std::string name;         // "KJV"
    std::string version;      // "2.10"; "" when the module names none
    std::string description;  // "King James Version (1769) with Strongs Numbers and Morphology"
    std::string language;     // "en"
    std::string dataPath;     // the folder of its data files
    bool locked = false;      // enciphered and without its key: cannot be read
};

// The Bible modules of the system's and the user's SWORD folders and of
// SWORD_PATH, sorted by name (case ignored).
std::vector<SwordModuleInfo> listSwordModules();

// Told how far a read has come: verses read and the verses of the whole
// versification.
using ReadProgress = std::function<void(size_t done, size_t total)>;

// The verses of a module as a text: each verse a unit with its reference
// ("Genesis 1:1"), books as its versification gives them, words from the
// verse's plain text (no markup, notes or headings); a verse the module
// leaves empty is no unit. The plain text is kept
// in the user's cache folder ($XDG_CACHE_HOME/Numerel/texts, else
// ~/.cache/Numerel/texts), one file per module name and version, and read
// from there next time; a module whose files changed since is read again.
// A module missing, locked or damaged gives a message that names it.
// cancel, when set during the read, ends it with an empty TextLoad whose
// error is "Cancelled".
TextLoad readSwordModule(const std::string& name, const ReadProgress& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

// The folder readSwordModule keeps its plain texts in ("" when neither
// XDG_CACHE_HOME nor HOME is set: then nothing is kept).
std::string swordTextCacheFolder();

}  // namespace numerel
