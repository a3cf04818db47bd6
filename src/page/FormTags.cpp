/*
 * Builds a form by dispatching each child element and collecting the inputs that come back, while
 * forms nested directly inside hand their fields up to the outer one.
 */
#include "page/FormTags.h"

#include "page/BuildContext.h"
#include "page/FormDescriptor.h"
#include "page/PageResult.h"
#include "page/XmlDocument.h"
#include "ui/Inputable.h"
#include "ui/Item.h"

namespace {

constexpr TagBinding<FormTags> kBindings[] = {
    {TagId::Form, &FormTags::formTag},
};

bool isFormInput(Item* item) {
    return dynamic_cast<Inputable*>(item) != nullptr;
}

}  // namespace

void FormTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

Item* FormTags::formTag(XmlDocument& doc, bool nested) {
    std::vector<std::shared_ptr<FormDescriptor>>& forms = result.forms;
    auto form = std::make_shared<FormDescriptor>(
        getAttr(doc, u"name", u"n"), getAttr(doc, u"action", u"a"), getAttr(doc, u"id"),
        getAttr(doc, u"value", u"v"), getAttr(doc, u"method", u"md"),
        getAttr(doc, u"encryptcode", u"ec"), std::vector<Item*>{}, context.engine());
    forms.push_back(form);
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // A child form lists itself before its own inner forms, so this index is the direct
            // child. With 2 forms listed, a child holding one more makes 4, and forms[2] is the
            // child.
            const size_t before = forms.size();
            Item* item = context.dispatchTag(tag, doc, nested);
            // The direct child form already holds its own nested forms' fields.
            if (isTag(tag, u"form", u"f") && forms.size() > before)
                for (Item* field : forms[before]->fields) form->addField(field);
            // A child form returns null after passing on its own inputs, so they do not reach
            // addFormItem a second time.
            if (!item) continue;
            context.addFormItem(item);
            if (isFormInput(item)) form->addField(item);
        }
        doc.outOfElement();
    }
    return nullptr;
}
