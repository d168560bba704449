#include "core/wordlist.h"

#include <cstdlib>

#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"

namespace numerel {

std::string formatValueField(int32_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string buildWordLine(std::string_view word, std::string_view description, int32_t value) {
    if (value == 0) return {};
    std::string text(word);
    text += ' ';
    text += kDescSeparator;
    text += ' ';
    text += description;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return formatValueField(value) + "=" + funcTrimNonPrintable(text);
}

std::string evaluatedText(std::string_view input, std::string_view description) {
    std::string text(input);
    if (!description.empty()) {
        text += ' ';
        text += kDescSeparator;
        text += ' ';
        text += description;
    }
    return funcTrimRight(funcLeftOf(text, kDescSeparator));
}

WordListLoad WordList::load(const std::string& file) {
    file_ = file;
    changed_ = false;
    heldBack_ = false;
    utf8Rewrite_ = Utf8Rewrite::NotNeeded;
    lines_.clear();
    linesRead_ = 0;
    ReadResult read = readTextFile(file);
    if (read.status == ReadStatus::Missing) return WordListLoad::NoFile;
    if (read.status != ReadStatus::Ok) {
        heldBack_ = true;
        return WordListLoad::Unreadable;
    }
    if (read.fromUtf16) utf8Rewrite_ = Utf8Rewrite::Unasked;
    std::vector<std::string> lines = splitLines(read.bytes);
    linesRead_ = lines.size();
    lines_.assign(std::move(lines));
    return WordListLoad::Loaded;
}

bool WordList::add(std::string line) {
    if (!lines_.add(std::move(line))) return false;
    changed_ = true;
    return true;
}

std::string WordList::storeWord(std::string_view word, std::string_view description, int32_t value) {
    std::string line = buildWordLine(word, description, value);
    if (!line.empty() && !add(line)) line.clear();
    if (!file_.empty() && !fileExists(file_)) createEmptyFile(file_);
    return line;
}

void WordList::replaceAll(std::vector<std::string> lines) {
    lines_.assign(std::move(lines));
    changed_ = true;
}

bool WordList::save() {
    if (!changed_) return false;
    if (heldBack_)
        throw FileError("The word list " + file_ + " could not be read, so it is not overwritten");
    writeLinesAtomic(file_, lines_.lines());
    changed_ = false;
    return true;
}

}  // namespace numerel
