// The "hostset" tag: the server-site chooser of the host chooser page. A carrier selector
// over the three carriers' site lists in a SwitchContainer, which shows the list of the
// carrier chosen; choosing a site runs "save()", which stores the site's text under
// "sys-curhost" ("sys-hostset-mode" 1) or "sys-last-choice".
#include <vector>

#include "page/BuildContext.h"
#include "page/DataTags.h"
#include "page/PageContext.h"
#include "page/StyleSheet.h"
#include "ui/DefaultStyles.h"
#include "util/SiteEntry.h"
#include "widgets/Choice.h"
#include "widgets/ChoiceItem.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/SwitchContainer.h"

namespace {

struct Carrier {
    const char16_t* name;  // the selector's option, and the id of the carrier's site list
    const char16_t* label;
    const char16_t* listSetting;
};

constexpr Carrier kCarriers[] = {
    {u"中国移动(CM)", u"移动站点:", u"sys-cm-iplist"},
    {u"中国电信(CT)", u"电信站点:", u"sys-ct-iplist"},
    {u"中国联通(UNI)", u"联通站点:", u"sys-uni-iplist"},
};

// An implicit combo box styled as the "combobox" tag styles one.
FilteredChoiceGroup* newCombo(const BuildContext& page, const plat::WString& label,
                              const plat::WString& onChange) {
    const StyleRef style = createComboBoxStyle();
    page.applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"combobox");
    auto* box = new FilteredChoiceGroup(label, u"请选择", Choice::IMPLICIT, style.get());
    box->setStyle(style.get());
    box->setOnChange(onChange);
    return box;
}

void addOption(const BuildContext& page, FilteredChoiceGroup* box, const plat::WString& text,
               const plat::WString& value) {
    const StyleRef style = createComboListStyle();
    page.applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"radio");
    auto* option = new ChoiceItem(text, nullptr, Choice::IMPLICIT, style.get());
    option->setStyle(style.get());
    box->append(option, value);
}

}  // namespace

Item* DataTags::hostsetTag(XmlDocument&, bool nested) {
    PageContext* browser = context.engine();
    if (!browser) return nullptr;
    const plat::WString key =
        browser->pageSetting(u"sys-hostset-mode") == u"1" ? u"sys-curhost" : u"sys-last-choice";
    std::vector<SiteEntry> chosen;
    const bool hasCurrent = parseSiteList(browser->pageSetting(key), chosen);

    FilteredChoiceGroup* selector = newCombo(context, u"运营商", u"changecbo()");
    FilteredChoiceGroup* siteBoxes[3];
    int found[3];
    for (int c = 0; c < 3; ++c) {
        const Carrier& carrier = kCarriers[c];
        addOption(context, selector, carrier.name, carrier.name);
        FilteredChoiceGroup* box = newCombo(context, carrier.label, u"save()");
        box->setVisible(false);
        box->id = box->carrierName = carrier.name;
        box->name = box->settingKey = key;
        std::vector<SiteEntry> sites;
        parseSiteList(browser->pageSetting(carrier.listSetting), sites);
        for (const SiteEntry& site : sites) addOption(context, box, site.name, site.toText());
        found[c] = hasCurrent ? findSiteIndex(sites, chosen.front()) : -1;
        siteBoxes[c] = box;
    }
    // A site of the CT or the UNI list (looked at in this order) selects that carrier;
    // any other site counts as CM's.
    const int carrier = found[1] >= 0 ? 1 : found[2] >= 0 ? 2 : 0;
    selector->selectPosition(carrier + 1);
    if (found[carrier] >= 0) siteBoxes[carrier]->selectPosition(found[carrier] + 1);
    selector->rememberInitialValue();
    for (FilteredChoiceGroup* box : siteBoxes) box->rememberInitialValue();
    // Listeners only now, so that the selections above store nothing.
    for (FilteredChoiceGroup* box : siteBoxes) box->setEventListener(browser->eventListener());
    auto* container = new SwitchContainer();
    container->setItems(selector, siteBoxes[0], siteBoxes[1], siteBoxes[2]);
    selector->setEventListener(container);
    if (!nested) context.attachItemListener(container);
    return container;
}
