// The form tag "form"/"f": a FormDescriptor over the inputs built inside it.
#pragma once

#include "page/TagTable.h"

class BuildContext;
class Item;
class XmlDocument;
struct PageResult;

class FormTags {
  public:
    // The forms go to the result in document order.
    FormTags(BuildContext& context, PageResult& result) : context(context), result(result) {}
    void registerIn(TagHandlers& table);

    // Its inputs go to the context's form items; a form holds the fields of the forms
    // inside it too.
    Item* formTag(XmlDocument& doc, bool nested);

  private:
    BuildContext& context;
    PageResult& result;
};
