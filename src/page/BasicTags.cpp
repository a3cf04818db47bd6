// The tags of passive and self-running widgets: "progressbar", "marquee"/"mq", "br" and
// "hr".
#include <algorithm>

#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/MarqueeItem.h"
#include "widgets/ProgressBarItem.h"
#include "widgets/RuleItem.h"
#include "widgets/Spacer.h"

namespace {

// Sizes from a page are kept within what a screen can use, so that sums of item heights
// stay far from overflowing.
constexpr int kMaxTagPixels = 4096;

// A page's pixels are those of the 240-pixel screen.
int pixelsOf(const plat::WString& text, int fallback) {
    return uiScaled(std::min(digitsOr(text, fallback), kMaxTagPixels));
}

}  // namespace

Item* PageBuilder::progressbarTag(XmlDocument& doc, bool nested) {
    plat::WString maximum = getAttr(doc, u"maxvalue", u"mv");
    plat::WString value = getAttr(doc, u"value", u"v");
    if (maximum.empty()) maximum = u"100";
    if (value.empty()) value = u"60";
    const StyleRef style = createProgressBarStyle();
    applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"progressbar");
    applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    auto* bar =
        new ProgressBarItem(u"", true, plat::toInt(maximum), plat::toInt(value), style.get());
    bar->id = getAttr(doc, u"id");
    bar->infoText = getAttr(doc, u"tip");
    bar->name = getAttr(doc, u"name", u"n");
    if (!nested) attachItemListener(bar);
    return bar;
}

Item* PageBuilder::marqueeTag(XmlDocument& doc, bool nested) {
    if (browser && plat::equalsNoCase(browser->pageSetting(u"sys-marquee"), u"hide"))
        return nullptr;
    const StyleRef style = createMarqueeStyle();
    applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    auto* marquee = new MarqueeItem(getAttr(doc, u"defaultStr", u"defaultStr"), getAttr(doc, u"id"),
                                    style.get());
    if (!nested) attachItemListener(marquee);
    return marquee;
}

Item* PageBuilder::brTag(XmlDocument& doc, bool nested) {
    int width = screen ? screen->getWidth() : 0;
    // A screen that is not shown yet has no size: the display's width stands in.
    if (screen && width == 0) width = uiMetrics().screenWidth;
    auto* gap = new Spacer(width, pixelsOf(getAttr(doc, u"height", u"h"), Spacer::kDefaultHeight));
    if (!nested) attachItemListener(gap);
    return gap;
}

Item* PageBuilder::hrTag(XmlDocument& doc, bool nested) {
    const int thickness = pixelsOf(getAttr(doc, u"thickness", u"tk"), 1);
    const StyleRef style = createRuleStyle();
    StyleSheet::applyRule(style.get(), u"hr");
    applyPageFont(style.get());
    applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    auto* rule = new RuleItem(0, thickness, 0xFFFFFF, style.get());
    rule->id = getAttr(doc, u"id");
    if (!nested) attachItemListener(rule);
    return rule;
}
