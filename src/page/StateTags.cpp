// The tags that keep state in the engine and build nothing: the session pair of the page's
// host, settings, the scrambler's page keys, memory variables and the login state, key
// bindings, marquee texts and the pictures of grid menu cells.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "ui/StringItem.h"
#include "util/TextUtils.h"
#include "widgets/GridMenuItem.h"
#include "widgets/GridMenuRegistry.h"
#include "widgets/MarqueeTextMap.h"

namespace {

constexpr char16_t kTemplateVersion[] = u"sys-tempver";

}  // namespace

Item* PageBuilder::sessionTag(XmlDocument& doc, bool) {
    if (browser && !pageHostPort.empty())
        browser->setHostSession(pageHostPort, getAttr(doc, u"name", u"n"),
                                getAttr(doc, u"value", u"v"));
    return nullptr;
}

Item* PageBuilder::saveTag(XmlDocument& doc, bool) {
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

Item* PageBuilder::desTag(XmlDocument& doc, bool) {
    if (!browser) return nullptr;
    const plat::WString type = getAttr(doc, u"type", u"t");
    if (plat::equalsNoCase(type, u"dn"))
        browser->setPageKey(PageKey::Dn, getAttr(doc, u"value", u"v"));
    else if (plat::equalsNoCase(type, u"sn"))
        browser->setPageKey(PageKey::Sn, getAttr(doc, u"value", u"v"));
    return nullptr;
}

Item* PageBuilder::memsaveTag(XmlDocument& doc, bool) {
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

Item* PageBuilder::keyTag(XmlDocument& doc, bool) {
    const plat::WString action = getAttr(doc, u"action", u"a");
    for (const plat::WString& key : splitString(u',', getAttr(doc, u"keycode", u"kd")))
        keyMap[key] = action;
    return nullptr;
}

Item* PageBuilder::marqueeUpdateTag(XmlDocument& doc, bool) {
    MarqueeTextMap& texts = marqueeTexts();
    const plat::WString id = getAttr(doc, u"id");
    if (auto it = texts.find(id); it != texts.end())
        it->second = getAttr(doc, u"str");
    else if (texts.size() < kMaxMarqueeTexts)
        texts.emplace(id, getAttr(doc, u"str"));
    return nullptr;
}

Item* PageBuilder::loginstatusTag(XmlDocument& doc, bool) {
    ImagePtr picture = fileImage(getAttr(doc, u"path"));
    ImagePtr icon = fileImage(getAttr(doc, u"iconpath"));
    if (GridMenuItem* grid = gridMenuRegistry().find(getAttr(doc, u"gid")))
        grid->setCellImages(getAttr(doc, u"id"), std::move(picture), std::move(icon));
    return nullptr;
}
