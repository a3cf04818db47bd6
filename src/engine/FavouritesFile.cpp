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

void FavouritesFile::parse(std::string_view bytes, FavouriteStore& store) {
    Reader reader(store);
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        line = line.substr(0, line.find('\0'));
        // Text mode reads a "\r\n" line end as "\n".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!reader.line(decode(line))) break;
    }
    reader.finishRecord();
}

std::string FavouritesFile::format(const FavouriteStore& store) {
    std::string text;
    for (const auto& [name, group] : store.groups()) {
        if (!group->hasLists()) continue;
        text += "<" + encode(name) + ">\n";
        for (int kind : group->kinds()) {
            text += "[" + encode(FavouriteGroups::kindName(kind)) + "]\n";
            for (const plat::WString& code : group->list(kind)->codes()) {
                std::string line = encode(code);
                if (line.empty() || line.front() == '<' || line == "[stock]" || line == "[fund]")
                    continue;
                text += line + "\n";
            }
        }
    }
    return text;
}

bool FavouritesFile::load(plat::WStringView path, FavouriteStore& store) {
    std::optional<std::string> bytes = UserFile::read(path, kMaxFileBytes, "favourites file");
    if (!bytes) return false;
    parse(*bytes, store);
    return true;
}

bool FavouritesFile::save(plat::WStringView path, const FavouriteStore& store) {
    return UserFile::write(path, format(store), "favourites file");
}
