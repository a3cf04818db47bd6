/*
 * Turns a form's input widgets into a submission address, or puts them back to their initial
 * values. Submitting makes two passes over the field list: text fields are checked first, then
 * names and values are encoded in list order. Reading a value can also set the favourites group
 * and scramble the text. The widgets are plain pointers and must outlive their use here.
 */
#include "page/FormDescriptor.h"

#include "page/PageContext.h"
#include "ui/Inputable.h"
#include "util/FieldScrambler.h"
#include "util/UrlUtils.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"
#include "widgets/TextField.h"

namespace {

// The encrypt flag text of a form input ("true" scrambles with the page keys).
plat::WString encryptFlagOf(Item* field) {
    // A field of none of these four types gives an empty flag, which never equals "true", so the
    // page keys leave its value alone.
    if (auto* f = dynamic_cast<TextField*>(field)) return f->encrypt;
    if (auto* g = dynamic_cast<ChoiceGroup*>(field)) return g->encrypt;
    if (auto* g = dynamic_cast<InLineChoiceGroup*>(field)) return g->encrypt;
    if (auto* b = dynamic_cast<FilteredChoiceGroup*>(field)) return b->encrypt;
    return {};
}

// The action without its fragment, and the fragment ("#..." up to a later "?", or to the
// end when it follows the query).
void cutFragment(const plat::WString& action, plat::WString& base, plat::WString& fragment) {
    const size_t h = action.find(u'#');
    if (h == plat::WString::npos) {
        base = action;
        fragment.clear();
        return;
    }
    // Without a query q is the text's length, so the fragment runs to the end. For "a#f?x=1" h is
    // 1 and q is 3: the fragment is "#f" and the base "a?x=1".
    const size_t q = std::min(action.find(u'?'), action.size());
    if (h < q) {
        fragment = action.substr(h, q - h);
        base = action.substr(0, h) + action.substr(q);
    } else {
        fragment = action.substr(h);
        base = action.substr(0, h);
    }
}

}  // namespace

FormDescriptor::FormDescriptor(plat::WString formName, plat::WString formAction,
                               plat::WString formId, plat::WString formValue,
                               plat::WString formMethod, plat::WString code,
                               std::vector<Item*> items, PageContext* engine)
    : fields(std::move(items)),
      name(std::move(formName)),
      action(std::move(formAction)),
      id(std::move(formId)),
      value(std::move(formValue)),
      method(std::move(formMethod)),
      encryptCode(std::move(code)),
      browser(engine) {}

void FormDescriptor::addField(Item* item) {
    if (item) fields.push_back(item);
}

plat::WString FormDescriptor::fieldValue(Item* field) const {
    auto* input = dynamic_cast<Inputable*>(field);
    plat::WString v = input ? input->getValue() : plat::WString();
    auto* text = dynamic_cast<TextField*>(field);
    // An empty groupFieldId matches no field. The group gets the plain text, because scrambling
    // comes after this step.
    if (text && !groupFieldId.empty() && plat::equalsNoCase(groupFieldId, text->id) && browser)
        browser->setFavouritesGroupName(v);
    // Fixed keys win over the encrypt flag: this branch returns before the flag is looked at.
    if (text && text->fixedKeyScramble) {
        const ScramblerKeys& keys = ScramblerKeys::shared();
        return FieldScrambler(keys.fixedKey(1), keys.fixedKey(2), keys.fixedKey(3), v).scramble();
    }
    if (browser && plat::equalsNoCase(encryptFlagOf(field), u"true"))
        return FieldScrambler(browser->pageKey(PageKey::Sn), browser->pageKey(PageKey::Dn),
                              encryptCode, v)
            .scramble();
    return v;
}

plat::WString FormDescriptor::submit() {
    if (action.empty() || fields.empty()) return action;
    // Every text field passes its check before anything is read or sent.
    for (Item* field : fields) {
        auto* text = dynamic_cast<TextField*>(field);
        // Reading a value may change the favourites group, so a failed check ends the submission
        // before the first fieldValue call.
        if (!text || text->checkInput() == 0) continue;
        if (browser) browser->showMessage(text->getLabel() + text->getCheckMessage(), u"提示");
        return {};
    }
    plat::WString base, fragment;
    cutFragment(action, base, fragment);
    // Action "go?x=1#top" with unscrambled fields a=1 and b=2 gives "go?x=1&a=1&b=2#top".
    plat::WString url = base + (base.find(u'?') == plat::WString::npos ? u"?" : u"&");
    for (size_t i = 0; i < fields.size(); ++i) {
        auto* input = dynamic_cast<Inputable*>(fields[i]);
        url += urlEncode(input ? input->getName() : plat::WString()) + u"=" +
               urlEncode(fieldValue(fields[i]));
        if (i + 1 < fields.size()) url += u"&";
    }
    return url + fragment;
}

// One-line choice groups keep their choice.
void FormDescriptor::reset() {
    for (Item* field : fields) {
        if (dynamic_cast<InLineChoiceGroup*>(field)) continue;
        if (auto* input = dynamic_cast<Inputable*>(field)) input->reset();
    }
}
