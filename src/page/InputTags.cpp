// The text-entry tag "edit"/"ed", with what all input tags share: settings references in
// values ("#system.name") and values that the page sends scrambled.
#include "page/InputTags.h"

#include "page/BuildContext.h"
#include "page/FormDescriptor.h"
#include "page/PageContext.h"
#include "page/PageResult.h"
#include "page/PageStyles.h"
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

using I = InputTags;

// Each entry pairs a tag id with the member function that builds its item, and all four functions
// take the document and the nested flag so that one table type can hold them.
constexpr TagBinding<I> kInputBindings[] = {
    {TagId::Choicegroup, &I::choicegroupTag},
    {TagId::Singlelinechoicegroup, &I::singlelinechoicegroupTag},
    {TagId::Edit, &I::editTag},
    {TagId::Combobox, &I::comboboxTag},
};

// Splits a type such as "num|pwd" at the bars and joins one bit for each known piece, here NUMERIC
// and PASSWORD together. Case does not matter and unknown pieces add nothing, so a missing type
// gives 0.
int inputConstraints(const plat::WString& type) {
    int bits = 0;
    for (const plat::WString& kind : splitAtChar(type, u'|')) {
        if (plat::equalsNoCase(kind, u"num")) bits |= TextField::NUMERIC;
        if (plat::equalsNoCase(kind, u"pwd")) bits |= TextField::PASSWORD;
    }
    return bits;
}

}  // namespace

void InputTags::registerIn(TagHandlers& table) {
    table.add(*this, kInputBindings);
}

plat::WString InputTags::resolveSettingReferences(const plat::WString& text) const {
    PageContext* browser = context.engine();
    if (text.find(u"#system") == plat::WString::npos) return text;
    plat::WString names = text;
    // Eight is the length of "#system.". Each pass shortens the text and searches again from the
    // start, so the loop ends once no reference is left: "#system.a,#system.b" becomes "a,b", and
    // the result is the values of a and b with a comma between them.
    for (size_t at; (at = names.find(u"#system.")) != plat::WString::npos;) names.erase(at, 8);
    plat::WString out;
    bool first = true;
    for (const plat::WString& piece : splitAtChar(names, u',')) {
        if (!first) out += u',';
        first = false;
        // Without an engine a piece adds no text, but its comma has already been written, so the
        // positions in the list are kept.
        if (browser) out += browser->pageSetting(piece);
    }
    return out;
}

// The page keys take no part in unscrambling: only whether a form has begun matters.
plat::WString InputTags::unscrambleValue(const plat::WString& value, bool fixedKeys) const {
    // The fixed keys need no form, so this case is settled before the check for one. The path
    // below reads the code of the first form and relies on that check.
    if (fixedKeys) return ScramblerKeys::shared().fixedScrambler(value).unscramble();
    const auto& forms = result.forms;
    if (forms.empty()) return value;
    PageContext* browser = context.engine();
    return FieldScrambler(browser ? browser->pageKey(PageKey::Sn) : plat::WString(),
                          browser ? browser->pageKey(PageKey::Dn) : plat::WString(),
                          forms.front()->encryptCode, value)
        .unscramble();
}

Item* InputTags::editTag(XmlDocument& doc, bool nested) {
    const plat::WString label = getAttr(doc, u"label", u"l");
    const bool encrypt = plat::equalsNoCase(getAttr(doc, u"encrypt", u"e"), u"true");
    const bool staticCrypt = plat::equalsNoCase(getAttr(doc, u"staticcrypt", u"stc"), u"true");
    // References are replaced before unscrambling, so a setting may itself hold scrambled text.
    // When both flags are true, staticcrypt decides, because it is the one passed on as fixedKeys.
    plat::WString value = resolveSettingReferences(getAttr(doc, u"value", u"v"));
    if (staticCrypt || encrypt) value = unscrambleValue(value, staticCrypt);
    const int maxSize = digitsOr(getAttr(doc, u"maxsize", u"ms"), 20);
    const bool sip = plat::equalsNoCase(getAttr(doc, u"sip"), u"true");

    const StyleRef style = createTextFieldStyle();
    auto* field =
        new TextField(label, value, maxSize, inputConstraints(getAttr(doc, u"type", u"t")),
                      style.get(), 1, context.screen(), sip, 0, true);
    // This is the resolved and unscrambled text that the field starts with, not the raw attribute.
    field->focusValue = value;
    field->fixedKeyScramble = staticCrypt;
    field->checkExpression = getAttr(doc, u"limit", u"lt");
    field->minHeight = digitsOr(getAttr(doc, u"minheight", u"mh"), 0);
    // The page font, the "edit" rule and the tag's class are applied in this order to the style
    // the constructor was given, and setStyle then hands the field the finished result.
    context.applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"edit");
    field->setStyle(styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl")));
    // Only the encrypt attribute is recorded here; staticcrypt is kept apart in fixedKeyScramble.
    field->encrypt = encrypt ? u"true" : u"false";
    field->id = getAttr(doc, u"id");
    field->name = getAttr(doc, u"name", u"n");
    field->infoText = getAttr(doc, u"tip");
    // At a scale of 1.5 the maximum width is 180, and the minimum is that less the scaled gap.
    const float scale = uiMetrics().scale;
    // The 6-pixel gap follows the pixel scale like every other distance.
    field->minWidth = int(scale * 120.0f) - uiScaled(6);
    field->maxWidth = int(scale * 120.0f);
    field->setLabelLength(digitsOr(getAttr(doc, u"labellength", u"ll"), 4));
    // Only an explicit "false" hides the field; a missing or different value leaves its visibility
    // alone.
    if (plat::equalsNoCase(getAttr(doc, u"visible", u"vb"), u"false")) field->setVisible(false);
    field->maxValueScript = getAttr(doc, u"maxvalue", u"mv");
    field->onChangeScript = getAttr(doc, u"onchange", u"ch");
    field->onLoseFocusScript = getAttr(doc, u"onlosefocus", u"lf");
    field->onFocusScript = getAttr(doc, u"onfocus", u"of");
    if (PageContext* browser = context.engine()) field->eventListener = browser->eventListener();
    // A nested field gets no item listener here, as the tag that encloses it attaches one to its
    // own container.
    if (!nested) context.attachItemListener(field);
    return field;
}
