// The data and state tags: they change the engine's state and, but for the server-site
// chooser, build nothing. Session pairs, settings, the scrambler's page keys, memory
// variables and the login state, key bindings, marquee texts, grid menu pictures and the
// status bar (StateTags.cpp); the favourites and the recently viewed stocks
// (FavouriteTags.cpp); file downloads (DownloadTag.cpp); and "hostset" (HostSetTag.cpp).
#pragma once

#include <map>

#include "page/TagTable.h"
#include "platform/Str.h"

class BuildContext;
class Item;
class ItemImages;
class XmlDocument;
struct PageResult;

class DataTags {
  public:
    using KeyBindings = std::map<plat::WString, plat::WString>;
    // `result`: the favourites soft key ("stockcode") goes there.
    DataTags(BuildContext& context, ItemImages& images, PageResult& result)
        : context(context), images(images), result(result) {}
    void registerIn(TagHandlers& table);

    Item* sessionTag(XmlDocument& doc, bool nested);
    Item* saveTag(XmlDocument& doc, bool nested);
    Item* desTag(XmlDocument& doc, bool nested);
    Item* memsaveTag(XmlDocument& doc, bool nested);
    Item* keyTag(XmlDocument& doc, bool nested);
    Item* marqueeUpdateTag(XmlDocument& doc, bool nested);
    Item* loginstatusTag(XmlDocument& doc, bool nested);
    // The status bar's clock ("time") and new-message icon ("newmsg").
    Item* timeTag(XmlDocument& doc, bool nested);
    Item* newmsgTag(XmlDocument& doc, bool nested);
    Item* addTag(XmlDocument& doc, bool nested);
    Item* autodownTag(XmlDocument& doc, bool nested);
    Item* stockcodeTag(XmlDocument& doc, bool nested);
    Item* saveuserTag(XmlDocument& doc, bool nested);
    Item* addrecentTag(XmlDocument& doc, bool nested);
    Item* downTag(XmlDocument& doc, bool nested);
    // The server-site chooser: a carrier selector switching between the carriers' site
    // lists.
    Item* hostsetTag(XmlDocument& doc, bool nested);

    // Key name -> action of the page's "key" tags, for the body's form.
    const KeyBindings& keyBindings() const { return keyMap; }

  private:
    BuildContext& context;
    ItemImages& images;
    PageResult& result;
    KeyBindings keyMap;
    bool downloadsOk = true;  // no "down" of this page failed ("save" of "sys-tempver")
};
