// The pages of "tab" and "tabbody" elements: each page's attributes and the items its
// children built, kept with their page, so that an element that builds nothing (a "style",
// a nested "tab", which places itself among the top-level items) shifts nothing into
// another page.
#pragma once

#include <memory>
#include <vector>

#include "platform/Str.h"
#include "ui/WidgetInterfaces.h"

class BuildContext;
class XmlDocument;

struct TabPage {
    plat::WString caption, id, turnpage;
    std::vector<std::unique_ptr<Item>> items;
    std::unique_ptr<MarqueeBand> marquee;  // tabbody pages only
};

// Reads the current element as a page: "form" and "a" give their items, a "marquee"
// (with withMarquee) the page's marquee, any other element its item, if it builds one.
TabPage readTabPage(BuildContext& context, XmlDocument& doc, bool withMarquee);
// The marquee item of a "marquee" element; null when it built none.
std::unique_ptr<MarqueeBand> buildMarquee(BuildContext& context, plat::WStringView tag,
                                          XmlDocument& doc);

// The first page whose id equals the wanted one without regard to case (an absent id
// equals an absent one); -1 when none does.
int pageWithId(const std::vector<TabPage>& pages, const plat::WString& id);
std::vector<plat::WString> captionsOf(const std::vector<TabPage>& pages);

// Puts each page's items into its page of the control; an item the control refuses goes.
template <class Control>
void fillPages(Control* control, std::vector<TabPage>& pages) {
    for (size_t i = 0; i < pages.size(); ++i)
        for (auto& item : pages[i].items)
            if (control->appendToPage(int(i), item.get()) != -1) item.release();
}
