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

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf8FromUtf16Text(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    bool little;
    if (b0 == 0xFF && b1 == 0xFE) {
        little = true;
    } else if (b0 == 0xFE && b1 == 0xFF) {
        little = false;
    } else {
        return std::nullopt;
    }
    const auto unit = [&](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    size_t at = 2;
    while (at + 1 < bytes.size()) {
        const char16_t c = unit(at);
        at += 2;
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < bytes.size()) {
            const char16_t low = unit(at);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                at += 2;
                appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                continue;
            }
        }
        appendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : char32_t(c));
    }
    if (at < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}

}  // namespace numerel
