// What a page build leaves for the engine to read once the parse is done (a PageBuilder is
// one; the tag groups that decide each value write it).
#pragma once

#include <memory>
#include <vector>

#include "page/MenuNode.h"
#include "platform/Str.h"

class FormDescriptor;
class Screen;

struct PageResult {
    Screen* screen = nullptr;  // the page's screen (the record's, or the one built here)
    int cacheFlag = 1;
    int updateFlag = 0;
    plat::WString redirect, pageBase, cacheId, onload, unonload;
    std::vector<plat::WString> redirectUrls;
    std::vector<std::shared_ptr<FormDescriptor>> forms;  // every form, in document order
    std::unique_ptr<MenuNode> commandMenu;               // the page's soft-key menu
    std::unique_ptr<MenuNode> extraCommand;              // one further soft key (favourites)
};
