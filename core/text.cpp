#include "core/text.h"

#include <algorithm>

namespace numerel {

std::string funcTrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

std::string funcStripBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (quoted || isPrintable(c)) out.push_back(text[i]);
        if (c == '\'' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    }
    return out;
}

std::string funcLeftOf(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string funcRightOf(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    return std::string(text.substr(at + separator.size()));
}

std::string funcBetween(std::string_view text, char opener, std::string_view closer) {
    const size_t open = text.find(opener);
    const size_t close = text.find(closer);
    if (open == std::string_view::npos || close == std::string_view::npos) return {};
    if (close <= open + 1) return {};
    return std::string(text.substr(open + 1, close - open - 1));
}

std::string funcTrimNonPrintable(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && !isPrintable(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && !isPrintable(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = foldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

static size_t nameStart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string fileNameOf(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string newFileNameProblem(std::string_view name, std::string_view extension) {
    // The longest file name the usual Linux file systems hold, in bytes.
    constexpr size_t kMaxFileName = 255;
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (name.find_first_not_of(" \t") == std::string_view::npos) return "Enter a name for the new file.";
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "The name " + quoted + " holds a folder separator; enter a name without a folder.";
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return "The name " + quoted + " cannot be used for a file.";
    if (name.size() + extension.size() > kMaxFileName) return "The name " + quoted + " is too long for a file name.";
    return {};
}

std::string replaceExtension(std::string_view path, std::string_view newExtension) {
    const size_t start = nameStart(path);
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < start) return std::string(path) + std::string(newExtension);
    return std::string(path.substr(0, dot)) + std::string(newExtension);
}

}  // namespace numerel
