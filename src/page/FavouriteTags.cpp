// The tags of the user's favourites and recently viewed stocks: codes added to the current
// group ("add") or put in the place of its lists ("autodown"), the favourites soft key of a
// quote page ("stockcode"), the user whose favourites are in use ("saveuser") and the stock
// just looked at ("addrecent").
#include "page/BuildContext.h"
#include "page/DataTags.h"
#include "page/PageContext.h"
#include "page/PageResult.h"
#include "page/XmlDocument.h"
#include "ui/Command.h"
#include "util/FavouriteStore.h"
#include "util/RecentList.h"
#include "util/TextUtils.h"

namespace {

// The codes pages may bring a list to: many times a user's favourites, so that no server
// grows the favourites (and their file, written at every change) without end. The file's
// own lists are read whole, however long.
constexpr std::size_t kMaxCodesByPages = 1000;

FavouriteGroups* currentGroup(PageContext* browser) {
    FavouriteStore* store = browser ? browser->favourites() : nullptr;
    return store ? store->currentGroup() : nullptr;
}

void addByPage(FavouriteGroups& group, int kind, const plat::WString& code) {
    const CodeList* list = group.list(kind);
    if (!list || list->codes().size() < kMaxCodesByPages) group.add(kind, code);
}

}  // namespace

Item* DataTags::addTag(XmlDocument& doc, bool) {
    if (FavouriteGroups* group = currentGroup(context.engine())) {
        const plat::WString stock = getAttr(doc, u"stock");
        const plat::WString fund = getAttr(doc, u"fund");
        if (!stock.empty()) addByPage(*group, FavouriteGroups::kStock, stock);
        if (!fund.empty()) addByPage(*group, FavouriteGroups::kFund, fund);
    }
    return nullptr;
}

Item* DataTags::autodownTag(XmlDocument& doc, bool) {
    FavouriteGroups* group = currentGroup(context.engine());
    if (!group) return nullptr;
    group->clear();
    const int kind = FavouriteGroups::kindFromName(getAttr(doc, u"type", u"t"));
    if (kind < 0) return nullptr;
    for (const plat::WString& code : splitString(u',', getAttr(doc, u"code", u"c")))
        addByPage(*group, kind, code);
    return nullptr;
}

Item* DataTags::stockcodeTag(XmlDocument& doc, bool) {
    int kind = FavouriteGroups::kindFromName(getAttr(doc, u"stocktype", u"st"));
    if (kind < 0) kind = FavouriteGroups::kStock;
    plat::WString label, action;
    if (const FavouriteGroups* group = currentGroup(context.engine())) {
        const bool held = group->contains(kind, getAttr(doc, u"code", u"c"));
        label = held ? u"删除自选" : u"添加自选";
        action = getAttr(doc, held ? u"delaction" : u"addaction", held ? u"d" : u"a");
    }
    result.extraCommand = std::make_unique<MenuNode>(
        std::make_unique<Command>(label, Command::SCREEN, 4), action, plat::WString());
    return nullptr;
}

Item* DataTags::saveuserTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (FavouriteStore* store = browser ? browser->favourites() : nullptr)
        store->selectUser(getAttr(doc, u"name", u"n"));
    return nullptr;
}

Item* DataTags::addrecentTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (RecentList* recent = browser ? browser->recentList() : nullptr)
        recent->add(RecentEntry{getAttr(doc, u"code"), getAttr(doc, u"name")});
    return nullptr;
}
