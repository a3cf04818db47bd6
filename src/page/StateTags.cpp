// The tags that keep state in the engine and build nothing: the session pair of the page's
// host, settings, the scrambler's page keys, memory variables and the login state, key
// bindings, marquee texts, the pictures of grid menu cells, and the status bar's clock and
// new-message icon.
#include "page/BuildContext.h"
#include "page/DataTags.h"
#include "page/ItemImages.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "platform/Time.h"
#include "ui/StringItem.h"
#include "ui/WidgetInterfaces.h"
#include "util/TextUtils.h"
#include "widgets/GridMenuItem.h"
#include "widgets/GridMenuRegistry.h"
#include "widgets/MarqueeTextMap.h"

namespace {

using D = DataTags;

constexpr TagBinding<D> kBindings[] = {
    {TagId::Session, &D::sessionTag},
    {TagId::Save, &D::saveTag},
    {TagId::Add, &D::addTag},
    {TagId::Stockcode, &D::stockcodeTag},
    {TagId::Des, &D::desTag},
    {TagId::Down, &D::downTag},
    {TagId::Autodown, &D::autodownTag},
    {TagId::Saveuser, &D::saveuserTag},
    {TagId::MarqueeUpdate, &D::marqueeUpdateTag},
    {TagId::Memsave, &D::memsaveTag},
    {TagId::Key, &D::keyTag},
    {TagId::Hostset, &D::hostsetTag},
    {TagId::Loginstatus, &D::loginstatusTag},
    {TagId::Addrecent, &D::addrecentTag},
    {TagId::Time, &D::timeTag},
    {TagId::Newmsg, &D::newmsgTag},
};

constexpr char16_t kTemplateVersion[] = u"sys-tempver";

}  // namespace

void DataTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

Item* DataTags::sessionTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (browser && !context.hostPort().empty())
        browser->setHostSession(context.hostPort(), getAttr(doc, u"name", u"n"),
                                getAttr(doc, u"value", u"v"));
    return nullptr;
}

Item* DataTags::saveTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (!browser) return nullptr;
    const plat::WString name = getAttr(doc, u"name", u"n");
    plat::WString mode = getAttr(doc, u"mode", u"m");
    if (mode.empty()) mode = u"all";
    // The version of the downloaded templates moves on only when all of them arrived.
    plat::WString key = name;
    for (char16_t& c : key)
        if (c == u'_') c = u'-';
    if (key == kTemplateVersion && !downloadsOk) return nullptr;
    // A "type" that is not all digits is 1 ("info-RegInfo").
    browser->saveSetting(name, getAttr(doc, u"value", u"v"),
                         digitsOr(getAttr(doc, u"type", u"t"), 1), mode);
    return nullptr;
}

Item* DataTags::desTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (!browser) return nullptr;
    const plat::WString type = getAttr(doc, u"type", u"t");
    if (plat::equalsNoCase(type, u"dn"))
        browser->setPageKey(PageKey::Dn, getAttr(doc, u"value", u"v"));
    else if (plat::equalsNoCase(type, u"sn"))
        browser->setPageKey(PageKey::Sn, getAttr(doc, u"value", u"v"));
    return nullptr;
}

Item* DataTags::memsaveTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (!browser) return nullptr;
    const plat::WString name = getAttr(doc, u"name", u"n");
    if (!name.empty()) {
        const plat::WString value = getAttr(doc, u"value", u"v");
        browser->setMemoryVariable(name, value);
        if (plat::equalsNoCase(name, u"var-login")) {
            if (plat::equalsNoCase(value, u"true"))
                browser->setLoginState(1);
            else if (plat::equalsNoCase(value, u"false"))
                browser->setLoginState(0);
        }
    }
    loginFlag = browser->loginState() != 0;
    return nullptr;
}

Item* DataTags::keyTag(XmlDocument& doc, bool) {
    const plat::WString action = getAttr(doc, u"action", u"a");
    for (const plat::WString& key : splitString(u',', getAttr(doc, u"keycode", u"kd")))
        keyMap[key] = action;
    return nullptr;
}

Item* DataTags::marqueeUpdateTag(XmlDocument& doc, bool) {
    MarqueeTextMap& texts = marqueeTexts();
    const plat::WString id = getAttr(doc, u"id");
    if (auto it = texts.find(id); it != texts.end())
        it->second = getAttr(doc, u"str");
    else if (texts.size() < kMaxMarqueeTexts)
        texts.emplace(id, getAttr(doc, u"str"));
    return nullptr;
}

Item* DataTags::loginstatusTag(XmlDocument& doc, bool) {
    ImagePtr picture = images.fileImage(getAttr(doc, u"path"));
    ImagePtr icon = images.fileImage(getAttr(doc, u"iconpath"));
    if (GridMenuItem* grid = gridMenuRegistry().find(getAttr(doc, u"gid")))
        grid->setCellImages(getAttr(doc, u"id"), std::move(picture), std::move(icon));
    return nullptr;
}

// The "value" attribute is read by the device but the clock takes the device's own time.
Item* DataTags::timeTag(XmlDocument&, bool) {
    if (StatusBar* bar = statusBarItem()) bar->setTime(plat::currentTime());
    return nullptr;
}

// Only a "file://" picture that loads replaces the icon.
Item* DataTags::newmsgTag(XmlDocument& doc, bool) {
    StatusBar* bar = statusBarItem();
    if (!bar) return nullptr;
    if (ImagePtr icon = images.fileImage(getAttr(doc, u"src"))) bar->setMessageIcon(icon);
    return nullptr;
}
