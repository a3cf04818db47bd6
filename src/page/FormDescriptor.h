// One "form" of a page: a name, an action address and the input widgets built inside it
// (text fields and the three kinds of choice groups). Actions find a form by name and
// submit it (its fields checked, scrambled where marked, encoded into the action's query)
// or reset it. The page's record owns its forms; the fields belong to the page's screen.
#pragma once

#include <vector>

#include "platform/Str.h"

class Item;
class PageContext;

class FormDescriptor {
  public:
    FormDescriptor(plat::WString name, plat::WString action, plat::WString id, plat::WString value,
                   plat::WString method, plat::WString encryptCode, std::vector<Item*> fields,
                   PageContext* browser);
    virtual ~FormDescriptor() = default;

    // A null item is ignored.
    void addField(Item* item);
    // The submission address: the action without its fragment, "?" (or "&" when it has a
    // query already), name=value pairs URL-encoded in field order, then the fragment. The
    // action itself when it is empty or the form has no fields; empty when a text field
    // fails its input check (after the "提示" box).
    plat::WString submit();
    // Every field back to its initial value, except the one-line choice groups.
    void reset();

    std::vector<Item*> fields;  // not owned
    plat::WString name, action, id, value, method, encryptCode;
    // The text field whose value becomes the current favourites group ("stocksumbit").
    plat::WString groupFieldId;
    PageContext* browser;  // not owned; the page keys; null disables page-key scrambling

  private:
    // The field's submitted value, scrambled where marked.
    plat::WString fieldValue(Item* field) const;
};
