#include "engine/FavouritesFile.h"

#include <memory>
#include <optional>

#include "engine/UserFile.h"
#include "platform/CodePage.h"

namespace {

constexpr char16_t kStockHeader[] = u"[stock]";
constexpr char16_t kFundHeader[] = u"[fund]";

plat::WString decode(std::string_view bytes) {
    return plat::multiByteToWide(plat::CP_GBK, bytes);
}

std::string encode(plat::WStringView text) {
    plat::WString oneLine(text);
    for (char16_t& c : oneLine)
        if (c == u'\r' || c == u'\n') c = u' ';
    return plat::wideToMultiByte(plat::CP_GBK, oneLine);
}

// The reader's state between lines.
struct Reader {
    explicit Reader(FavouriteStore& target) : store(target) {}

    FavouriteStore& store;
    std::unique_ptr<FavouriteGroups> newest;
    plat::WString recordName;
    int records = 0;
    int kind = -1;
    bool nameExpected = false;

    // The record read so far enters the store when it has a name and a list.
    void finishRecord() {
        if (newest && !recordName.empty() && newest->hasLists()) store.addGroup(std::move(newest));
        newest.reset();
    }

    // False ends the reading.
    bool line(plat::WStringView text) {
        const bool nameLine = !text.empty() && text.front() == u'<';
        if (records == 0 && !nameLine) return false;
        if (nameLine) {
            if (records > 0) finishRecord();
            newest = std::make_unique<FavouriteGroups>();
            ++records;
            nameExpected = true;
        }
        if (text == kStockHeader || text == kFundHeader) {
            kind = text == kStockHeader ? FavouriteGroups::kStock : FavouriteGroups::kFund;
            nameExpected = false;
        } else if (nameExpected) {
            recordName =
                text.size() < 2 ? plat::WString() : plat::WString(text.substr(1, text.size() - 2));
            newest->name = recordName;
        } else if (plat::WString code = plat::trim(text); !code.empty() && kind >= 0) {
            newest->add(kind, code);
        }
        return true;
    }
};

}  // namespace

bool FavouritesFile::parse(std::string_view bytes, FavouriteStore& store) {
    // The device's writer ends every line, and NUL bytes come only from damage (a text
    // in UTF-16, a block of zeros written by a crash).
    bool whole =
        bytes.find('\0') == std::string_view::npos && (bytes.empty() || bytes.back() == '\n');
    Reader reader(store);
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        line = line.substr(0, line.find('\0'));
        // Text mode reads a "\r\n" line end as "\n".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!reader.line(decode(line))) {
            whole = false;
            break;
        }
    }
    reader.finishRecord();
    return whole;
}

namespace {

// The lines of a list's codes as the reader takes them back: a code that reads back as
// nothing is left out, one that would read as a name line or a header gets a blank first.
std::string codeLines(const CodeList& list) {
    std::string lines;
    for (const plat::WString& code : list.codes()) {
        std::string line = encode(code);
        if (plat::trim(decode(line)).empty()) continue;
        if (line.front() == '<' || line == "[stock]" || line == "[fund]") line.insert(0, 1, ' ');
        lines += line + "\n";
    }
    return lines;
}

}  // namespace

std::string FavouritesFile::format(const FavouriteStore& store) {
    std::string text;
    for (const auto& [name, group] : store.groups()) {
        // A list without codes would read back as no list, a group without one as none.
        std::string lists;
        for (int kind : group->kinds()) {
            std::string lines = codeLines(*group->list(kind));
            if (!lines.empty())
                lists += "[" + encode(FavouriteGroups::kindName(kind)) + "]\n" + lines;
        }
        if (!lists.empty()) text += "<" + encode(name) + ">\n" + lists;
    }
    return text;
}

bool FavouritesFile::load(plat::WStringView path, FavouriteStore& store) {
    return UserFile::load(path, kMaxFileBytes, "favourites file",
                          [&](std::string_view bytes) { return parse(bytes, store); });
}

bool FavouritesFile::save(plat::WStringView path, std::string_view text) {
    return UserFile::write(path, text, "favourites file");
}
