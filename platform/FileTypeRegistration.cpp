/*
 * Builds a shared-MIME document and a desktop entry as text in memory, then stores both under the
 * user's data folder. Text for the XML goes through XmlEscape and the program's path through
 * ExecQuote. WriteIfChanged compares the result with the file on disk, so registering the same
 * type again leaves the files alone.
 */
#include "platform/FileTypeRegistration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/TextCodec.h"

namespace plat {

namespace {

// Works one byte at a time into a new string, so an ampersand it adds is not escaped again.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// A desktop entry's Exec argument: quoted, with the characters a desktop
// entry reserves inside quotes escaped.
std::string ExecQuote(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // Two unescapings follow, the entry's string rules and then the Exec quoting. A dollar
        // sign is therefore written after two backslashes: the first pass leaves one, the second
        // takes it away.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += "\\\\";
        }
        // A single percent sign would start a field code such as %f.
        if (c == '%') {
            out += '%';
        }
        out += c;
    }
    return out + "\"";
}

// Writes the text unless the file already holds it.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string old((std::istreambuf_iterator<char>(in)), {});
        if (old == text) {
            return true;
        }
    }
    std::filesystem::create_directories(path.parent_path(), error);
    // The text goes to a neighbouring file that is renamed over the target, so a reader does not
    // meet a file still being written. The inner block closes the stream, and so flushes it,
    // before the rename.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

std::string UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, since the XDG rules ask for an absolute path.
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

bool RegisterFileType(const FileTypeSpec& spec) {
    const std::filesystem::path folder = UserDataFolder();
    const std::string comment = GbkToUtf8(spec.comment);
    const std::string mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        XmlEscape(spec.mimeType) +
        "\">\n"
        "    <comment>" +
        XmlEscape(comment) +
        "</comment>\n"
        "    <glob pattern=\"*." +
        XmlEscape(spec.extension) +
        "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string desktop =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        comment +
        "\n"
        "Exec=" +
        ExecQuote(spec.program) +
        " %f\n"
        "MimeType=" +
        spec.mimeType +
        ";\n"
        "NoDisplay=true\n";
    if (!spec.icon.empty()) {
        desktop += "Icon=" + spec.icon + "\n";
    }
    // Both writes run before their results are joined, so a failure of the first does not keep the
    // second from being tried.
    const bool mimeOk = WriteIfChanged(folder / "mime" / "packages" / (spec.name + ".xml"), mime);
    const bool desktopOk =
        WriteIfChanged(folder / "applications" / (spec.name + ".desktop"), desktop);
    return mimeOk && desktopOk;
}

}  // namespace plat
