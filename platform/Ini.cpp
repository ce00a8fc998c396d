/*
 * Reads and edits ini files by loading the whole file for each operation; nothing is cached
 * between calls. Parse keeps the raw lines and builds an index of sections and entries that refer
 * to them by line number. Lookups use the index, while IniWriteString changes the lines and hands
 * them to Save. An insertion or removal makes the stored line numbers stale, so a write makes its
 * one change and saves at once. The public functions take the lock around file access and the
 * helpers do not; the mutex is not recursive, so code holding it must not call a public function
 * that locks.
 */
#include "platform/Ini.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/Paths.h"

namespace plat {

namespace {

// One lock for every ini file of the process: reads see whole writes.
std::mutex& IniMutex() {
    // A local static is built on first use, so it is ready even for a read during static
    // initialisation.
    static std::mutex mutex;
    return mutex;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the given text and is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive for ASCII; the trail byte of a two-byte GBK character is
// compared exactly, since it may fall in the ASCII letter range.
bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // A lead byte takes its trail byte with it: B0 41 and B0 61 differ, although 41 and 61
        // alone are 'A' and 'a'. A lead byte at the very end has no trail and is compared on its
        // own.
        unsigned char ca = static_cast<unsigned char>(a[i]);
        if (ca >= 0x81 && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
            continue;
        }
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

struct Entry {
    std::string key;
    std::string value;  // trimmed, quotes kept
    // Index into IniFile::lines, used to replace or erase the entry.
    size_t line;
};

struct Section {
    std::string name;
    size_t headerLine;  // npos for lines before the first header
    size_t endLine;     // one past the section's last line
    std::vector<Entry> entries;
};

// The lines are what Save writes back; the sections are only an index into them.
struct IniFile {
    std::vector<std::string> lines;  // without line ends
    std::vector<Section> sections;
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

IniFile Parse(const std::string& content) {
    IniFile file;
    size_t start = 0;
    // A final line end adds no empty line, so loading and saving again does not make the file
    // grow.
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        file.lines.push_back(std::move(line));
        start = end + 1;
    }

    Section* current = nullptr;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        std::string_view line = Trim(file.lines[i]);
        if (!line.empty() && line.front() == '[') {
            // Without a closing bracket the rest of the line is the name, so "[Main" still opens
            // Main; text after the bracket is ignored.
            size_t close = line.find(']');
            std::string_view name = line.substr(1, close == std::string_view::npos ? line.size() - 1
                                                                                   : close - 1);
            if (current) {
                current->endLine = i;
            }
            // The end starts as the end of the file and is pulled in when another header follows,
            // so the last section needs no closing step.
            file.sections.push_back(Section{std::string(Trim(name)), i, file.lines.size(), {}});
            // Taken anew after each push_back, which may move the sections in memory.
            current = &file.sections.back();
            continue;
        }
        // Skipped lines, and keys above the first header, get no entry but stay in the lines, so a
        // write preserves them.
        if (!current || line.empty() || line.front() == ';') {
            continue;
        }
        // Only the first '=' separates: "a=b=c" is key "a" with value "b=c".
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        current->entries.push_back(Entry{std::string(Trim(line.substr(0, equals))),
                                         std::string(Trim(line.substr(equals + 1))), i});
    }
    return file;
}

IniFile Load(const std::string& path) {
    std::optional<std::string> content = ReadWholeFile(path);
    return content ? Parse(*content) : IniFile{};
}

// When a name occurs twice the first section wins, for reads and writes alike. The pointer leads
// into `file` and must not outlive it.
Section* FindSection(IniFile& file, std::string_view name) {
    for (Section& section : file.sections) {
        if (NamesEqual(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const Entry* FindEntry(const Section& section, std::string_view key) {
    for (const Entry& entry : section.entries) {
        if (NamesEqual(entry.key, key)) {
            return &entry;
        }
    }
    return nullptr;
}

// Blanks inside the quotes survive, since trimming came earlier. The size check keeps a lone quote
// from counting as its own partner.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// An empty optional means the section or key is absent; a key with nothing after '=' gives an
// empty string instead, and callers treat the two differently.
std::optional<std::string> LookUp(const std::string& path, std::string_view section,
                                  std::string_view key) {
    IniFile file = Load(path);
    Section* found = FindSection(file, section);
    if (!found) {
        return std::nullopt;
    }
    const Entry* entry = FindEntry(*found, key);
    if (!entry) {
        return std::nullopt;
    }
    return Unquote(entry->value);
}

// The size must be at least 1, or size - 1 wraps; IniGetString checks this. "hello" into 4 bytes
// gives "hel" and the answer 3.
uint32_t CopyValue(std::string_view value, char* out, uint32_t size) {
    uint32_t length = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return length;
}

// Names back to back, each with its zero, and a final zero.
uint32_t CopyNameList(const std::vector<std::string>& names, char* out, uint32_t size) {
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    uint32_t used = 0;
    for (const std::string& name : names) {
        // With "ab" and "cd" in 6 bytes, "ab" and its zero use 3; "cd" needs 3 more but only 5 may
        // be used before the final zero. One byte of room remains, so "c" and two zeros follow and
        // 4 is answered.
        if (used + name.size() + 1 > size - 1) {
            // Cut inside this name; the list still ends in two zeros.
            uint32_t room = used < size - 2 ? size - 2 - used : 0;
            std::memcpy(out + used, name.data(), std::min<size_t>(room, name.size()));
            out[size - 2] = '\0';
            out[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + used, name.data(), name.size());
        used += static_cast<uint32_t>(name.size());
        out[used++] = '\0';
    }
    out[used] = '\0';
    return used;
}

// Every line gets CR LF, whatever it ended with before. The temporary name is fixed, so callers
// must hold the ini lock to keep two writers in this process apart.
bool Save(const std::string& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += "\r\n";
    }
    // Written beside the file and renamed over it, so a failed write never
    // leaves half a file.
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushing here brings a write error to light while it can still be reported; the
        // destructor would swallow it. The enclosing block then closes the file before the rename.
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> SectionNamesOf(const IniFile& file) {
    std::vector<std::string> names;
    for (const Section& section : file.sections) {
        names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> KeyNamesOf(IniFile& file, std::string_view section) {
    std::vector<std::string> names;
    if (Section* found = FindSection(file, section)) {
        for (const Entry& entry : found->entries) {
            names.push_back(entry.key);
        }
    }
    return names;
}

}  // namespace

uint32_t IniGetString(const char* section, const char* key, const char* defaultValue, char* out,
                      uint32_t size, std::string_view path) {
    if (!out || size == 0) {
        return 0;
    }
    std::string file = NormalizePath(path);
    std::lock_guard<std::mutex> lock(IniMutex());
    // A null section takes precedence: the section names are listed even when a key is given.
    if (!section || !key) {
        IniFile ini = Load(file);
        return CopyNameList(section ? KeyNamesOf(ini, section) : SectionNamesOf(ini), out, size);
    }
    std::optional<std::string> value = LookUp(file, section, key);
    // A key that is present but empty copies an empty string; the default is only for an absent
    // one.
    if (value) {
        return CopyValue(*value, out, size);
    }
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    return CopyValue(fallback, out, size);
}

// "-0x1F" gives -31, "12abc" gives 12, and "0x" alone gives 0.
int32_t ParseIniInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    uint32_t value = 0;  // unsigned, so overflow wraps instead of being undefined
    for (; i < text.size(); ++i) {
        char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = value * base + digit;
    }
    // Negating while unsigned lets "-2147483648" reach the smallest int32_t without signed
    // overflow.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t IniGetInt(const char* section, const char* key, int32_t defaultValue,
                  std::string_view path) {
    if (!section || !key) {
        return defaultValue;
    }
    std::string file = NormalizePath(path);
    std::lock_guard<std::mutex> lock(IniMutex());
    std::optional<std::string> value = LookUp(file, section, key);
    // Unlike IniGetString, an empty value counts as missing here. Text without digits, such as
    // "abc", does not: it reads as 0.
    if (!value || value->empty()) {
        return defaultValue;
    }
    return ParseIniInteger(*value);
}

bool IniWriteString(const char* section, const char* key, const char* value,
                    std::string_view path) {
    if (!section) {
        return false;
    }
    std::string file = NormalizePath(path);
    // Held from the load to the save, so two threads writing different keys cannot undo each
    // other's change.
    std::lock_guard<std::mutex> lock(IniMutex());
    IniFile ini = Load(file);
    std::vector<std::string>& lines = ini.lines;
    Section* found = FindSection(ini, section);

    // Tested before the value, so a null key deletes the section whatever value is passed.
    // Comments and blank lines up to the next header go with it; if the section is absent, the
    // lines are saved unchanged.
    if (!key) {  // delete the section, header and lines
        if (found) {
            lines.erase(lines.begin() + static_cast<long>(found->headerLine),
                        lines.begin() + static_cast<long>(found->endLine));
        }
        return Save(file, lines);
    }
    const Entry* entry = found ? FindEntry(*found, key) : nullptr;
    if (!value) {  // delete the key
        if (entry) {
            lines.erase(lines.begin() + static_cast<long>(entry->line));
        }
        return Save(file, lines);
    }
    std::string newLine = std::string(key) + "=" + value;
    if (entry) {
        // Spacing is not kept: writing 7 over "Speed = 5" leaves "Speed=7".
        lines[entry->line] = entry->key + "=" + value;  // keeps the key's spelling
    } else if (found) {
        // After the section's last non-blank line.
        size_t at = found->endLine;
        // With a header at 0, a key at 1, a blank at 2 and the next header at 3, the line goes in
        // at 2, so the blank still separates the sections. The bound stops the search just below
        // the section's own header.
        while (at > found->headerLine + 1 && Trim(lines[at - 1]).empty()) {
            --at;
        }
        lines.insert(lines.begin() + static_cast<long>(at), newLine);
    } else {
        // Trailing blank lines shrink to a single separator before the new section; in an empty
        // file the header comes first.
        while (!lines.empty() && Trim(lines.back()).empty()) {
            lines.pop_back();
        }
        if (!lines.empty()) {
            lines.emplace_back();
        }
        std::string header("[");
        header.append(section).push_back(']');
        lines.push_back(std::move(header));
        lines.push_back(newLine);
    }
    return Save(file, lines);
}

// Nothing is cut to a size, and the default comes back exactly as given, trailing blanks included.
std::string IniReadText(std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::string_view path) {
    std::string file = NormalizePath(path);
    std::lock_guard<std::mutex> lock(IniMutex());
    std::optional<std::string> value = LookUp(file, section, key);
    return value ? *value : std::string(defaultValue);
}

std::vector<std::string> IniSectionNames(std::string_view path) {
    std::string file = NormalizePath(path);
    std::lock_guard<std::mutex> lock(IniMutex());
    return SectionNamesOf(Load(file));
}

// An unknown section gives an empty list, the same as one without keys.
std::vector<std::string> IniKeyNames(std::string_view section, std::string_view path) {
    std::string file = NormalizePath(path);
    std::lock_guard<std::mutex> lock(IniMutex());
    IniFile ini = Load(file);
    return KeyNamesOf(ini, section);
}

}  // namespace plat
