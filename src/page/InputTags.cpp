// The form tag and the text-entry tag "edit"/"ed", with what all input tags share: settings
// references in values ("#system.name") and values that the page sends scrambled.
#include "page/FormDescriptor.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "util/FieldScrambler.h"
#include "util/TextUtils.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"
#include "widgets/TextField.h"

namespace {

bool isFormInput(Item* item) {
    return dynamic_cast<Inputable*>(item) != nullptr;
}

int inputConstraints(const plat::WString& type) {
    int bits = 0;
    for (const plat::WString& kind : splitAtChar(type, u'|')) {
        if (plat::equalsNoCase(kind, u"num")) bits |= TextField::NUMERIC;
        if (plat::equalsNoCase(kind, u"pwd")) bits |= TextField::PASSWORD;
    }
    return bits;
}

}  // namespace

plat::WString PageBuilder::resolveSettingReferences(const plat::WString& text) const {
    if (text.find(u"#system") == plat::WString::npos) return text;
    plat::WString names = text;
    for (size_t at; (at = names.find(u"#system.")) != plat::WString::npos;) names.erase(at, 8);
    plat::WString out;
    bool first = true;
    for (const plat::WString& piece : splitAtChar(names, u',')) {
        if (!first) out += u',';
        first = false;
        if (browser) out += browser->pageSetting(piece);
    }
    return out;
}

// The page keys take no part in unscrambling: only whether a form has begun matters.
plat::WString PageBuilder::unscrambleValue(const plat::WString& value, bool fixedKeys) const {
    if (fixedKeys) return ScramblerKeys::shared().fixedScrambler(value).unscramble();
    if (forms.empty()) return value;
    return FieldScrambler(browser ? browser->pageKey(PageKey::Sn) : plat::WString(),
                          browser ? browser->pageKey(PageKey::Dn) : plat::WString(),
                          forms.front()->encryptCode, value)
        .unscramble();
}

Item* PageBuilder::formTag(XmlDocument& doc, bool nested) {
    auto form = std::make_shared<FormDescriptor>(
        getAttr(doc, u"name", u"n"), getAttr(doc, u"action", u"a"), getAttr(doc, u"id"),
        getAttr(doc, u"value", u"v"), getAttr(doc, u"method", u"md"),
        getAttr(doc, u"encryptcode", u"ec"), std::vector<Item*>{}, browser);
    forms.push_back(form);
    formStack.push_back(form);
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            const size_t before = forms.size();
            Item* item = dispatchTag(tag, doc, nested);
            // The direct child form already holds its own nested forms' fields.
            if (isTag(tag, u"form", u"f") && forms.size() > before)
                for (Item* field : forms[before]->fields) form->addField(field);
            if (!item) continue;
            formItems.push_back(item);
            if (isFormInput(item)) form->addField(item);
        }
        doc.outOfElement();
    }
    return nullptr;
}

Item* PageBuilder::editTag(XmlDocument& doc, bool nested) {
    const plat::WString label = getAttr(doc, u"label", u"l");
    const bool encrypt = plat::equalsNoCase(getAttr(doc, u"encrypt", u"e"), u"true");
    const bool staticCrypt = plat::equalsNoCase(getAttr(doc, u"staticcrypt", u"stc"), u"true");
    plat::WString value = resolveSettingReferences(getAttr(doc, u"value", u"v"));
    if (staticCrypt || encrypt) value = unscrambleValue(value, staticCrypt);
    const int maxSize = digitsOr(getAttr(doc, u"maxsize", u"ms"), 20);
    const bool sip = plat::equalsNoCase(getAttr(doc, u"sip"), u"true");

    const StyleRef style = createTextFieldStyle();
    auto* field =
        new TextField(label, value, maxSize, inputConstraints(getAttr(doc, u"type", u"t")),
                      style.get(), 1, screen, sip, 0, true);
    field->focusValue = value;
    field->fixedKeyScramble = staticCrypt;
    field->checkExpression = getAttr(doc, u"limit", u"lt");
    field->minHeight = digitsOr(getAttr(doc, u"minheight", u"mh"), 0);
    applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"edit");
    field->setStyle(applyStyleClass(style.get(), getAttr(doc, u"class", u"cl")));
    field->encrypt = encrypt ? u"true" : u"false";
    field->id = getAttr(doc, u"id");
    field->name = getAttr(doc, u"name", u"n");
    field->infoText = getAttr(doc, u"tip");
    const float scale = uiMetrics().scale;
    // The 6-pixel gap follows the pixel scale like every other distance.
    field->minWidth = int(scale * 120.0f) - uiScaled(6);
    field->maxWidth = int(scale * 120.0f);
    field->setLabelLength(digitsOr(getAttr(doc, u"labellength", u"ll"), 4));
    if (plat::equalsNoCase(getAttr(doc, u"visible", u"vb"), u"false")) field->setVisible(false);
    field->maxValueScript = getAttr(doc, u"maxvalue", u"mv");
    field->onChangeScript = getAttr(doc, u"onchange", u"ch");
    field->onLoseFocusScript = getAttr(doc, u"onlosefocus", u"lf");
    field->onFocusScript = getAttr(doc, u"onfocus", u"of");
    if (browser) field->eventListener = browser->eventListener();
    if (!nested) attachItemListener(field);
    return field;
}
