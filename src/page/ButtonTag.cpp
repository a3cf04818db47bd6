// The "button"/"bt" tag.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/ButtonItem.h"

Item* PageBuilder::buttonTag(XmlDocument& doc, bool nested) {
    // The attributes are read while the cursor stands on the button, before intoElement moves it
    // to the children.
    const plat::WString visible = getAttr(doc, u"visible", u"vb");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    const plat::WString onclick = getAttr(doc, u"onclick", u"oc");
    const plat::WString tip = getAttr(doc, u"tip");
    const plat::WString onfocus = getAttr(doc, u"onfocus", u"of");
    const plat::WString onlosefocus = getAttr(doc, u"onlosefocus", u"lf");
    std::unique_ptr<MenuNode> menu;
    if (doc.intoElement()) {
        // Children other than a command menu are skipped, and a later menu replaces an earlier
        // one.
        while (doc.findElement())
            if (isTag(doc.getTagName(), u"command", u"cmd")) menu = buildCommandMenu(doc);
        doc.outOfElement();
    }
    // The order sets the priority: the rule "button" can change the default style, the page font
    // goes over the rule, and the class is applied last.
    const StyleRef style = createButtonStyle();
    StyleSheet::applyRule(style.get(), u"button");
    applyPageFont(style.get());
    applyStyleClass(style.get(), styleClass);
    auto* button = new ButtonItem(caption, style.get());
    if (plat::equalsNoCase(visible, u"false")) button->setVisible(false);
    button->id = id;
    button->infoText = tip;
    button->script = onclick;
    if (browser) button->eventListener = browser->eventListener();
    button->onFocusAction = onfocus;
    button->onLoseFocusAction = onlosefocus;
    // The minimum size is cut to whole pixels: a scale of 1.5 gives 112 by 34.
    button->minWidth = int(75 * uiMetrics().scale);
    button->minHeight = int(23 * uiMetrics().scale);
    attachItemCommands(button, menu.get(), nullptr);
    // A nested button is left to its container, which gets it as the result.
    if (!nested) attachItemListener(button);
    return button;
}
