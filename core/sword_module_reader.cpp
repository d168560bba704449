#include "core/sword_module_reader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/sha256.h"
#include "core/text.h"

namespace numerel {

namespace {

// The first line of a cached text; a new way of reading modules takes a new one.
constexpr std::string_view kCacheMagic = "Numerel SWORD text 3";

// The options that add notes, numbers and headings to a verse's text are
// turned off; points, accents and cantillation stay as the module has them.
void plainTextOptions(sword::SWMgr& manager) {
    for (const char* option : {"Footnotes", "Strong's Numbers", "Morphological Tags", "Headings", "Cross-references",
                               "Lemmas", "Glosses", "Morpheme Segmentation", "Word Javascript",
                               "Transliterated Forms", "Enumerations", "Red letter words"})
        manager.setGlobalOption(option, "Off");
}

constexpr const char* kSystemFolder = "/usr/share/sword";

// SWORD_PATH, when set, takes the place of the system's folder in the
// library's search; the system's modules stay installed, so they are added.
void addSystemFolder(sword::SWMgr& manager) {
    struct stat st {};
    if (std::getenv("SWORD_PATH") == nullptr || ::stat(kSystemFolder, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    std::string prefix = manager.prefixPath != nullptr ? manager.prefixPath : "";
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (prefix != kSystemFolder) manager.augmentModules(kSystemFolder);
}

// The configuration of every installed module, as libsword finds it (the
// system's and the user's SWORD folders, SWORD_PATH, the paths they add),
// without building the modules: that opens every module's files and takes
// a large part of a second, while the configuration alone takes a
// millisecond. A module is only built to be read.
class ModuleConfigs : public sword::SWMgr {
public:
    struct Found {
        std::map<std::string, std::string> entries;
        std::string prefixPath;
    };

    ModuleConfigs() : sword::SWMgr(nullptr, nullptr, false) {
        load();
        addSystemFolder(*this);
    }

    // Called by load() once for the main configuration and once for each
    // added path, with prefixPath set to that path.
    void createAllModules(bool) override {
        if (config == nullptr) return;
        for (const auto& [section, entries] : config->getSections()) {
            const std::string name = section.c_str();
            if (found.count(name) > 0) continue;
            Found& module = found[name];
            for (const auto& [key, value] : entries) module.entries.emplace(key.c_str(), value.c_str());
            module.prefixPath = prefixPath != nullptr ? prefixPath : "";
        }
    }

    std::map<std::string, Found> found;
};

// The drivers of Bible texts (the module type "Biblical Texts").
bool isBibleDriver(std::string_view driver) {
    for (std::string_view text : {"zText", "RawText", "zText4", "RawText4"})
        if (equalNoCase(driver, text)) return true;
    return false;
}

std::string entryOf(const ModuleConfigs::Found& module, const std::string& key) {
    const auto it = module.entries.find(key);
    return it == module.entries.end() ? std::string() : it->second;
}

SwordModuleInfo infoOf(const std::string& name, const ModuleConfigs::Found& module) {
    SwordModuleInfo info;
    info.name = name;
    info.version = entryOf(module, "Version");
    info.description = entryOf(module, "Description");
    info.language = entryOf(module, "Lang");
    // The data path is relative to the folder the configuration came from.
    std::string data = entryOf(module, "AbsoluteDataPath");
    if (data.empty()) {
        std::string relative = entryOf(module, "DataPath");
        if (relative.starts_with("./")) relative.erase(0, 2);
        data = relative.starts_with("/") ? relative : joinPath(module.prefixPath, relative);
    }
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    info.dataPath = data;
    // Enciphered modules name a CipherKey; an empty one means the user has none.
    info.locked = module.entries.count("CipherKey") > 0 && entryOf(module, "CipherKey").empty();
    return info;
}

// What the module's data files are now: their names, sizes and change
// times, hashed; a cached text made from other files is read again.
std::string dataStamp(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        entries.push_back(name + "\t" + std::to_string(st.st_size) + "\t" + std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const std::string& entry : entries) listing += entry + "\n";
    return sha256Hex(listing);
}

// A verse's markup with each note (OSIS and ThML "<note ...>...</note>",
// GBF "<RF>...<Rf>") turned into one space. The library's filters drop
// notes without a trace, and some modules have no space of their own
// around one ("God</w><note>...</note><w>created"), so two words would
// become one.
std::string notesAsSpaces(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    size_t at = 0;
    while (at < markup.size()) {
        const size_t open = markup.find('<', at);
        if (open == std::string_view::npos) break;
        const std::string_view rest = markup.substr(open);
        std::string_view close;
        if (rest.starts_with("<note") && rest.size() > 5 && (rest[5] == ' ' || rest[5] == '>' || rest[5] == '/')) {
            const size_t tagEnd = rest.find('>');
            if (tagEnd != std::string_view::npos && rest[tagEnd - 1] == '/') {
                // A note without content: <note .../>
                out.append(markup.substr(at, open - at)).append(" ");
                at = open + tagEnd + 1;
                continue;
            }
            close = "</note>";
        } else if (rest.starts_with("<RF>")) {
            close = "<Rf>";
        } else {
            out.append(markup.substr(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        const size_t end = markup.find(close, open);
        out.append(markup.substr(at, open - at)).append(" ");
        at = end == std::string_view::npos ? markup.size() : end + close.size();
    }
    if (at < markup.size()) out.append(markup.substr(at));
    return out;
}

// A module name or version as part of a file name: letters, digits, "." and
// "_" kept, anything else "_".
std::string fileNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_';
        out += keep ? c : '_';
    }
    return out.empty() ? "_" : out;
}

std::string cachePath(const SwordModuleInfo& info) {
    const std::string folder = swordTextCacheFolder();
    if (folder.empty()) return {};
    return folder + "/" + fileNamePart(info.name) + "-" + fileNamePart(info.version) + ".txt";
}

// Blanks inside a verse's text (line ends, tabs) are one space in the cache,
// whose lines are "book TAB chapter:verse TAB text".
void appendFlat(std::string& out, std::string_view text) {
    for (char c : text) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
}

TextIdentity identityOf(const SwordModuleInfo& info) {
    TextIdentity identity;
    identity.kind = TextIdentity::Kind::Module;
    identity.moduleName = info.name;
    identity.moduleVersion = info.version;
    identity.moduleDescription = info.description;
    return identity;
}

// The text of a cache file, when it is one for this module and stamp.
std::shared_ptr<PhraseText> readCache(const std::string& path, const SwordModuleInfo& info, const std::string& stamp) {
    if (path.empty() || stamp.empty()) return nullptr;
    ReadResult read = readFileBytes(path, kMaxTextFileBytes);
    if (read.status != ReadStatus::Ok) return nullptr;
    auto text = std::make_shared<PhraseText>();
    text->identity = identityOf(info);
    size_t lineNumber = 0;
    bool valid = true;
    bool header = true;
    forEachLine(read.bytes, [&](std::string_view line) {
        if (!valid) return;
        ++lineNumber;
        if (header) {
            if (lineNumber == 1) valid = line == kCacheMagic;
            else if (lineNumber == 2) valid = line == "Module\t" + info.name;
            else if (lineNumber == 3) valid = line == "Version\t" + info.version;
            else if (lineNumber == 4) valid = line == "Stamp\t" + stamp;
            else if (line.empty()) header = false;
            return;
        }
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            valid = false;
            return;
        }
        const std::string_view book = line.substr(0, tab1);
        const std::string_view place = line.substr(tab1 + 1, tab2 - tab1 - 1);
        std::string reference;
        reference.reserve(book.size() + 1 + place.size());
        reference.append(book).append(" ").append(place);
        text->addUnit(reference, book, line.substr(tab2 + 1), book.size() + 1);
    });
    if (!valid || header || text->units().empty()) return nullptr;
    return text;
}

}  // namespace

std::string swordTextCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/Numerel/texts";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/Numerel/texts";
    return {};
}

std::vector<SwordModuleInfo> listSwordModules() {
    const ModuleConfigs configs;
    std::vector<SwordModuleInfo> modules;
    for (const auto& [name, module] : configs.found)
        if (isBibleDriver(entryOf(module, "ModDrv"))) modules.push_back(infoOf(name, module));
    std::sort(modules.begin(), modules.end(), [](const SwordModuleInfo& a, const SwordModuleInfo& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    return modules;
}

TextLoad readSwordModule(const std::string& wanted, const ReadProgress& progress, const std::atomic<bool>* cancel) {
    TextLoad load;
    const ModuleConfigs configs;
    // Module names are matched without regard to case, as the Bible programs do.
    auto found = configs.found.find(wanted);
    if (found == configs.found.end())
        found = std::find_if(configs.found.begin(), configs.found.end(),
                             [&](const auto& entry) { return equalNoCase(entry.first, wanted); });
    if (found == configs.found.end()) {
        load.error = "SWORD module not installed: " + wanted;
        return load;
    }
    const SwordModuleInfo info = infoOf(found->first, found->second);
    if (!isBibleDriver(entryOf(found->second, "ModDrv"))) {
        load.error = "SWORD module " + info.name + " is not a Bible text";
        return load;
    }
    if (info.locked) {
        load.error = "SWORD module " + info.name + " is locked: it needs its unlock key";
        return load;
    }
    struct stat st {};
    if (info.dataPath.empty() || ::stat(info.dataPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        load.error = "SWORD module " + info.name + " is damaged: its data folder " + info.dataPath + " is missing";
        return load;
    }
    const std::string stamp = dataStamp(info.dataPath);
    const std::string cache = cachePath(info);
    if (auto cached = readCache(cache, info, stamp)) {
        load.text = std::move(cached);
        return load;
    }

    sword::SWMgr manager;
    addSystemFolder(manager);
    sword::SWModule* module = manager.getModule(info.name.c_str());
    if (module == nullptr) {
        load.error = "SWORD module " + info.name + " is damaged: the SWORD library cannot open it";
        return load;
    }
    plainTextOptions(manager);
    auto text = std::make_shared<PhraseText>();
    text->identity = identityOf(info);
    std::string cacheBytes;
    cacheBytes.append(kCacheMagic).append("\nModule\t").append(info.name).append("\nVersion\t").append(info.version);
    cacheBytes.append("\nStamp\t").append(stamp).append("\n\n");

    std::unique_ptr<sword::SWKey> key(module->createKey());
    auto* verses = dynamic_cast<sword::VerseKey*>(key.get());
    if (verses == nullptr) {
        load.error = "SWORD module " + info.name + " is damaged: it has no verses";
        return load;
    }
    verses->setIntros(false);
    verses->setAutoNormalize(true);
    verses->setPosition(sword::BOTTOM);
    const long last = verses->getIndex();
    verses->setPosition(sword::TOP);
    const long first = verses->getIndex();
    const auto total = static_cast<size_t>(std::max(1L, last - first + 1));
    size_t done = 0;
    std::string place;
    std::string verseText;
    for (; !verses->popError(); verses->increment(1)) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            load.error = "Cancelled";
            return load;
        }
        module->setKey(*verses);
        const std::string markup = notesAsSpaces(module->getRawEntry());
        const char* stripped = module->stripText(markup.c_str(), static_cast<int>(markup.size()));
        verseText.clear();
        appendFlat(verseText, stripped ? std::string_view(stripped) : std::string_view());
        // A verse the module leaves empty (a testament it does not hold, a
        // verse its edition omits) is no unit.
        bool hasWord = false;
        forEachWord(verseText, true, [&](std::string_view) { hasWord = true; });
        if (hasWord) {
            const std::string book = verses->getBookName();
            place = std::to_string(verses->getChapter()) + ":" + std::to_string(verses->getVerse());
            text->addUnit(book + " " + place, book, verseText, book.size() + 1);
            cacheBytes.append(book).append("\t").append(place).append("\t").append(verseText).append("\n");
        }
        if (++done % 512 == 0 && progress) progress(done, total);
        if (verses->getIndex() >= last) break;
    }
    if (progress) progress(total, total);
    if (text->wordCount() == 0) {
        load.error = "SWORD module " + info.name + " is damaged: no verse of it has any text";
        return load;
    }
    if (!cache.empty()) {
        // The cache only saves time: a cache folder that cannot be written
        // leaves the text as good as read.
        try {
            std::error_code ignored;  // a failure shows in the write
            std::filesystem::create_directories(folderOf(cache), ignored);
            writeBytesAtomic(cache, cacheBytes);
        } catch (const FileError&) {
        }
    }
    load.text = std::move(text);
    return load;
}

}  // namespace numerel
