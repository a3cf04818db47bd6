// The input tags: "edit"/"ed" (InputTags.cpp), "choicegroup"/"cg", "singlelinechoicegroup"/"scg"
// and "combobox"/"cmb" (ChoiceTags.cpp), with what they share: settings references in values
// ("#system.name") and values that the page sends scrambled.
#pragma once

#include <memory>

#include "page/MenuNode.h"
#include "page/TagTable.h"
#include "platform/Str.h"

class BuildContext;
class CommandMenus;
class Item;
class PageStyles;
class XmlDocument;
struct PageResult;

class InputTags {
  public:
    // `result`: the forms read so far, whose first one's key unscrambles values.
    InputTags(BuildContext& context, PageStyles& styles, CommandMenus& menus,
              const PageResult& result)
        : context(context), styles(styles), menus(menus), result(result) {}
    void registerIn(TagHandlers& table);

    Item* editTag(XmlDocument& doc, bool nested);
    Item* choicegroupTag(XmlDocument& doc, bool nested);
    Item* singlelinechoicegroupTag(XmlDocument& doc, bool nested);
    Item* comboboxTag(XmlDocument& doc, bool nested);

    // A text holding "#system" is replaced as a whole by the values of the settings its
    // comma pieces name (with every "#system." removed), joined by ","; other text stays.
    plat::WString resolveSettingReferences(const plat::WString& text) const;
    // An initial value the page sent scrambled: with the fixed keys, else with the page
    // keys once a form has begun (before any, the value stays as it is).
    plat::WString unscrambleValue(const plat::WString& value, bool fixedKeys) const;

  private:
    struct GroupAttributes;
    GroupAttributes readGroupAttributes(XmlDocument& doc);
    template <class Group>
    Group* newChoiceGroup(const GroupAttributes& a, const plat::WString& caption);
    template <class Group>
    std::unique_ptr<MenuNode> buildOptions(XmlDocument& doc, Group* group, int layout, bool wrap);
    template <class Group>
    void finishGroup(Group* group, const GroupAttributes& a, MenuNode* menu, bool nested);

    BuildContext& context;
    PageStyles& styles;
    CommandMenus& menus;
    const PageResult& result;
};
