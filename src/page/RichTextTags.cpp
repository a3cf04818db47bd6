// "richtext"/"rt": a RichText item whose inline flow holds the runs of its children: "text"
// (a text run, or a link run inside a rich-text link), "space", "br" and "a" (a link with
// text, else the runs of its children as links). Other children build nothing.
#include <algorithm>
#include <memory>

#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/TabTreeTextTags.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/InlineRuns.h"
#include "widgets/RichText.h"

namespace {

constexpr int kMaxSpacerPixels = 4096;

// toInt stops at the largest int, so a long number is the cap too.
int sizeAttribute(const plat::WString& value, int fallback) {
    return std::min(digitsOr(value, fallback), kMaxSpacerPixels);
}

// The link base becomes the directory of an href with two or more "/"; an href with at
// most one "/" is completed with it.
plat::WString completeHref(const plat::WString& href, plat::WString& linkBase) {
    if (href.empty()) return href;
    const size_t firstSlash = href.find(u'/');
    const size_t lastSlash = href.rfind(u'/');
    if (firstSlash != plat::WString::npos && firstSlash != lastSlash) {
        linkBase = href.substr(0, lastSlash);
        return href;
    }
    if (linkBase.empty()) return href;
    if (href.front() == u'/') return linkBase + href;
    if (linkBase.back() == u'/') return linkBase + href;
    return linkBase + u"/" + href;
}

// The text of a "text"/"te" element. The page repair knows only "text" and "tx" as text
// elements, so it wraps the content of a "te" into a text element of its own: that one's
// text is the run's.
plat::WString runText(XmlDocument& doc) {
    plat::WString data = doc.getData();
    if (!data.empty() || !doc.intoElement()) return data;
    if (doc.findElement() && isTag(doc.getTagName(), u"text", u"tx")) data = doc.getData();
    doc.outOfElement();
    return data;
}

}  // namespace

Item* TabTreeTextTags::richtextTag(XmlDocument& doc, bool nested) {
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    auto flow = std::make_unique<InlineItemContainer>(false, nullptr);
    // A rich text inside an "a" element does not take that link.
    context.closeLinks();
    std::vector<InlineItem*> runs;
    appendRichTextRuns(doc, runs);
    for (InlineItem* run : runs) flow->append(run);
    if (flow->getItemCount() == 0) return nullptr;
    const StyleRef style = createRichTextStyle();
    auto* rich = new RichText(u"", style.get());
    rich->setContent(flow.release());
    rich->id = id;
    styles.applyStyleClass(style.get(), styleClass);
    rich->setStyle(style.get());
    if (!nested) context.attachItemListener(rich);
    return rich;
}

void TabTreeTextTags::appendRichTextRuns(XmlDocument& doc, std::vector<InlineItem*>& runs) {
    if (!doc.intoElement()) return;
    std::vector<InlineItem*> links;
    while (doc.findElement()) {
        const plat::WString tag = doc.getTagName();
        if (InlineItem* run = dispatchRichTextTag(doc, tag)) {
            runs.push_back(run);
            continue;
        }
        collectRichTextLinks(links, doc, tag);
        runs.insert(runs.end(), links.begin(), links.end());
    }
    doc.outOfElement();
}

InlineItem* TabTreeTextTags::dispatchRichTextTag(XmlDocument& doc, plat::WStringView tagName) {
    if (isTag(tagName, u"text", u"te")) return richTextTextTag(doc);
    if (isTag(tagName, u"space")) return richTextSpaceTag(doc);
    if (isTag(tagName, u"br")) return richTextBrTag(doc);
    return nullptr;
}

void TabTreeTextTags::collectRichTextLinks(std::vector<InlineItem*>& list, XmlDocument& doc,
                                           plat::WStringView tagName) {
    list.clear();
    if (isTag(tagName, u"a")) richTextATag(list, doc);
}

InlineItem* TabTreeTextTags::richTextTextTag(XmlDocument& doc) {
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString visible = getAttr(doc, u"visible", u"vb");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    const plat::WString text = plat::trim(runText(doc));
    if (text.empty()) return nullptr;
    InlineItem* run = nullptr;
    const BuildContext::LinkRecord* link = context.innermostLink();
    if (!link) {
        const StyleRef style = createInlineTextStyle();
        StyleSheet::applyRule(style.get(), u"text");
        context.applyPageFont(style.get());
        styles.applyStyleClass(style.get(), styleClass);
        run = new inLineStringItem(text, style.get());
        run->setStyle(style.get());
        run->name = id;
    } else {
        run = richTextLinkRun(text, *link, &styleClass);
    }
    run->infoText = tip;
    if (plat::equalsNoCase(visible, u"false")) run->setVisible(false);
    return run;
}

InlineItem* TabTreeTextTags::richTextLinkRun(const plat::WString& text,
                                             const BuildContext::LinkRecord& link,
                                             const plat::WString* styleClass) {
    const StyleRef style = createInlineLinkStyle();
    context.applyPageFont(style.get());
    if (styleClass) {
        StyleSheet::applyRule(style.get(), u"a");
        styles.applyStyleClass(style.get(), *styleClass);
    }
    auto* run = new InlineHypelinkItem(text, link.href, style.get());
    run->action = link.onclick;
    run->name = link.name;
    if (PageContext* browser = context.engine()) run->eventListener = browser->eventListener();
    return run;
}

InlineItem* TabTreeTextTags::richTextSpaceTag(XmlDocument& doc) {
    const float scale = uiMetrics().fontScale;
    const int width = sizeAttribute(getAttr(doc, u"width"), 6);
    const int height = sizeAttribute(getAttr(doc, u"height"), 14);
    return new InlineSpacer(int(float(width) * scale), int(float(height) * scale));
}

InlineItem* TabTreeTextTags::richTextBrTag(XmlDocument&) {
    return new InlineLineBreak();
}

void TabTreeTextTags::richTextATag(std::vector<InlineItem*>& list, XmlDocument& doc) {
    const plat::WString href = completeHref(getAttr(doc, u"href", u"hf"), linkBase);
    BuildContext::LinkRecord link{href, getAttr(doc, u"name", u"n"),
                                  getAttr(doc, u"onclick", u"oc")};
    context.openLink(link);
    const plat::WString text = plat::trim(doc.getData());
    if (!text.empty())
        list.push_back(richTextLinkRun(text, link, nullptr));
    else
        appendRichTextRuns(doc, list);
    context.closeLink();
}
