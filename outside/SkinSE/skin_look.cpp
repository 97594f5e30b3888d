/*
 * Reads a folder's skin\skin.ini once into looks keyed by section name, keeping each item's
 * picture file name aside in m_unreadPictures. Find loads that picture on the item's first lookup
 * through Picture. Picture caches bitmaps by file name in m_pictures, and the destructor deletes
 * them, so the item copies only borrow the handles. Picture names holding path parts are refused,
 * and only 32-bit bitmaps are kept. Load has to run before Find gives any item; a later Load
 * clears the items and pending names but leaves the bitmap cache.
 */
#include "skin_look.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <files/path_parts.h>

namespace {

// Only spaces and tabs are trimmed, and an all-blank line gives an empty string.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file's sections in file order, each with its keys, read in one pass: the profile functions
// open the file again for every call, which made loading the skin a long step of the program's
// start. Keys and values are taken as those functions take them: trimmed, one pair of enclosing
// quotes removed, keys in any case, lines starting with ';' skipped.
class SectionKeys {
public:
    // Keys are compared without regard to case and the first match wins. A missing key gives an
    // empty string, which every parser below treats as unset.
    std::string operator()(const char* key) const {
        for (const auto& entry : m_keys)
            if (_stricmp(entry.first.c_str(), key) == 0) return entry.second;
        return std::string();
    }
    void Add(const std::string& key, const std::string& value) { m_keys.push_back({key, value}); }

private:
    std::vector<std::pair<std::string, std::string>> m_keys;
};

// The result is empty when the file cannot be opened, is empty or is 16 MiB or larger; a failed
// read also leaves it empty.
std::string ReadWholeFile(const std::string& path) {
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 16 * 1024 * 1024) {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr)) read = 0;
        text.resize(read);
    }
    CloseHandle(file);
    return text;
}

std::vector<std::pair<std::string, SectionKeys>> ReadSections(const std::string& ini) {
    std::vector<std::pair<std::string, SectionKeys>> sections;
    const std::string text = ReadWholeFile(ini);
    for (size_t at = 0; at < text.size();) {
        // Lines split at either CR or LF, so CRLF yields an empty line in between, and that line
        // is skipped.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A line starting with '[' but lacking ']' is ignored, so its keys go to the previous
            // section. A repeated section name adds a second entry, and Load keeps the later one.
            if (close != std::string::npos) sections.push_back({Trimmed(line.substr(1, close - 1)), SectionKeys()});
            continue;
        }
        size_t equals = line.find('=');
        // Keys that come before the first section are dropped.
        if (sections.empty() || equals == std::string::npos) continue;
        std::string value = Trimmed(line.substr(equals + 1));
        // Example: "a b" with its quotes becomes a b, while a lone quote character stays as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        sections.back().second.Add(Trimmed(line.substr(0, equals)), value);
    }
    return sections;
}

// Exactly six hex digits RRGGBB are accepted. Example: FF8000 gives RGB(255, 128, 0), while 12345
// or FF80GG keeps the fallback.
COLORREF ParseColour(const std::string& text, COLORREF fallback) {
    if (text.size() != 6) return fallback;
    char* end = nullptr;
    unsigned long rgb = strtoul(text.c_str(), &end, 16);
    if (*end) return fallback;
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Kind names are matched with case, unlike the keys.
SkinKind ParseKind(const std::string& text) {
    if (text == "frame") return SkinKind::Frame;
    if (text == "button") return SkinKind::Button;
    if (text == "text") return SkinKind::Text;
    return SkinKind::None;
}

}  // namespace

SkinLook::~SkinLook() {
    for (auto& picture : m_pictures)
        if (picture.second.bitmap) DeleteObject(picture.second.bitmap);
}

SkinPicture SkinLook::Picture(const std::string& file) {
    if (file.empty() || file.find("..") != std::string::npos || files::FindCharacter(file, "\\/:") != std::string::npos)
        return SkinPicture();
    auto known = m_pictures.find(file);
    if (known != m_pictures.end()) return known->second;
    SkinPicture picture;
    std::string path = m_folder + "skin\\" + file;
    picture.bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info = {};
    // A bitmap that is not 32 bits per pixel is deleted, and the null picture is still cached so
    // the file is not read again.
    if (picture.bitmap && GetObjectA(picture.bitmap, sizeof info, &info) && info.bmBitsPixel == 32) {
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
    } else if (picture.bitmap) {
        DeleteObject(picture.bitmap);
        picture.bitmap = nullptr;
    }
    m_pictures[file] = picture;
    return picture;
}

void SkinLook::Load(const std::string& folder) {
    m_items.clear();
    m_unreadPictures.clear();
    m_folder = files::WithClosingSeparator(folder);
    for (const auto& section : ReadSections(m_folder + "skin\\skin.ini")) {
        const std::string& name = section.first;
        const SectionKeys& keys = section.second;
        SkinItem item;
        item.kind = ParseKind(keys("kind"));
        if (item.kind == SkinKind::None) continue;
        // The name is stored even when empty; Find then asks Picture for "" and gets an empty
        // picture.
        m_unreadPictures[name] = keys("picture");
        item.states = atoi(keys("states").c_str());
        // Counts outside 1 to 4 become 1, and so do non-numbers, which atoi reads as 0.
        if (item.states < 1 || item.states > 4) item.states = 1;
        item.margin = atoi(keys("margin").c_str());
        if (item.margin < 0) item.margin = 0;
        item.iconLayout = keys("layout") == "icon";
        item.caption = keys("caption");
        item.hasCaption = !item.caption.empty();
        item.badge = keys("badge");
        item.bold = atoi(keys("bold").c_str()) != 0;
        int height = atoi(keys("font").c_str());
        // Heights outside 1 to 99 keep the default of 12.
        if (height > 0 && height < 100) item.fontHeight = height;
        item.body = ParseColour(keys("body"), item.body);
        item.band = atoi(keys("band").c_str());
        if (item.band < 0 || item.band > 200) item.band = 0;
        // "text" lists up to four colours; missing ones repeat the last given.
        std::string colours = keys("text");
        // Example: "FF0000,00FF00" sets state 0 to red and states 1 to 3 to green. An entry that
        // does not parse, as in "FF0000,,0000FF", keeps the previous state's colour.
        for (int state = 0; state < 4 && !colours.empty(); ++state) {
            std::string one = colours.substr(0, colours.find(','));
            item.text[state] = ParseColour(one, item.text[state]);
            for (int rest = state + 1; rest < 4; ++rest) item.text[rest] = item.text[state];
            colours = colours.find(',') == std::string::npos ? std::string() : colours.substr(colours.find(',') + 1);
        }
        std::string title = keys("title");
        // Example: "12,5" places the title at (12, 5); text without a comma keeps (8, 4).
        if (!title.empty() && title.find(',') != std::string::npos) {
            item.title.x = atoi(title.c_str());
            item.title.y = atoi(title.c_str() + title.find(',') + 1);
        }
        m_items[name] = item;
    }
}

// The pointer refers into m_items and stays valid until the next Load clears the items.
const SkinItem* SkinLook::Find(const std::string& item) {
    auto found = m_items.find(item);
    if (found == m_items.end()) return nullptr;
    auto unread = m_unreadPictures.find(item);
    if (unread != m_unreadPictures.end()) {
        // Erasing the pending name means the picture is looked up only on the item's first Find.
        found->second.picture = Picture(unread->second);
        m_unreadPictures.erase(unread);
    }
    return &found->second;
}
