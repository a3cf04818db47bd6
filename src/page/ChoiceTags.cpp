// The choice tags: "choicegroup"/"cg" (options in a column), "singlelinechoicegroup"/"scg"
// (options on one line) and "combobox"/"cmb". Every child element is an option, whatever
// its name, except "command"/"cmd", the group's command menu.
#include <type_traits>

#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/InputTags.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"

namespace {

// A combo box's commands open its list; one opener, without state, serves every box.
ChoiceListOpener& listOpener() {
    static ChoiceListOpener opener;
    return opener;
}

// Just the word "false", in any letter case, counts; a missing attribute or another text leaves
// the default in force.
bool saysFalse(const plat::WString& text) {
    return plat::equalsNoCase(text, u"false");
}

}  // namespace

// Attributes common to both choice groups, read once.
struct InputTags::GroupAttributes {
    plat::WString caption, name, value, styleClass, visible, id, mode, tip, onfocus, onlosefocus,
        onchange, focus;
    bool encrypt = false;
};

// Must be called with the cursor on the group element, before buildOptions moves it to the
// children. An encrypted value is unscrambled here, so finishGroup works with the readable one.
InputTags::GroupAttributes InputTags::readGroupAttributes(XmlDocument& doc) {
    GroupAttributes a;
    a.caption = getAttr(doc, u"caption", u"cp");
    a.name = getAttr(doc, u"name", u"n");
    a.value = getAttr(doc, u"value", u"v");
    a.styleClass = getAttr(doc, u"class", u"cl");
    a.visible = getAttr(doc, u"visible", u"vb");
    a.id = getAttr(doc, u"id");
    a.mode = getAttr(doc, u"mode", u"m");
    a.tip = getAttr(doc, u"tip");
    a.onfocus = getAttr(doc, u"onfocus", u"of");
    a.onlosefocus = getAttr(doc, u"onlosefocus", u"lf");
    a.onchange = getAttr(doc, u"onchange", u"ch");
    a.focus = getAttr(doc, u"focus", u"f");
    a.encrypt = plat::equalsNoCase(getAttr(doc, u"encrypt", u"e"), u"true");
    if (a.encrypt) a.value = unscrambleValue(a.value, false);
    return a;
}

// Options and the command menu of a choice element; the cursor stands on the element.
template <class Group>
std::unique_ptr<MenuNode> InputTags::buildOptions(XmlDocument& doc, Group* group, int layout,
                                                  bool wrap) {
    std::unique_ptr<MenuNode> menu;
    // An element that cannot be entered has no options and no menu. The cursor has not moved then,
    // so outOfElement must not run.
    if (!doc.intoElement()) return menu;
    while (doc.findElement()) {
        if (isTag(doc.getTagName(), u"command", u"cmd")) {
            // The menu is not an option, so it adds neither item nor value. If there are several,
            // the last one counts.
            menu = menus.buildCommandMenu(doc);
            continue;
        }
        const StyleRef style = createChoiceItemStyle(layout);
        auto* option = new ChoiceItem(getAttr(doc, u"caption", u"cp"), nullptr, group->choiceType,
                                      style.get());
        if (saysFalse(getAttr(doc, u"visible", u"vb"))) option->setVisible(false);
        option->setWrap(wrap);
        // Item and value are appended in pairs, which keeps the value of an option at the same
        // index as the option itself.
        group->appendItem(option);
        group->appendValue(getAttr(doc, u"value", u"v"));
        // The page font comes before the rule "radio" and the class, so both can still replace it.
        // The option takes the finished style at the end.
        context.applyPageFont(style.get());
        StyleSheet::applyRule(style.get(), u"radio");
        option->setStyle(styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl")));
    }
    doc.outOfElement();
    return menu;
}

// Runs after buildOptions, so the options and their values are already in the group when its value
// is set. It also ties the group to the engine, its commands and, at top level, the list of
// registered items.
template <class Group>
void InputTags::finishGroup(Group* group, const GroupAttributes& a, MenuNode* menu, bool nested) {
    PageContext* browser = context.engine();
    if (saysFalse(a.visible)) group->setVisible(false);
    // Without an engine the element's value is not applied at all, as its setting references could
    // not be resolved.
    if (!a.value.empty() && browser) group->setValue(resolveSettingReferences(a.value));
    // Comes after setValue, so that the value given by the page counts as the initial one.
    group->rememberInitialValue();
    group->onFocusAction = a.onfocus;
    group->onLoseFocusAction = a.onlosefocus;
    group->onChange = a.onchange;
    if (browser) group->eventListener = browser->eventListener();
    // This puts an adapter in front of the group's listener even without a menu;
    // attachItemListener then adds its own in front of that one.
    menus.attachItemCommands(group, menu, nullptr);
    if (!nested) context.attachItemListener(group);
}

// A choice group of the element's attributes, styled by the rule "choicegroup" and its class.
template <class Group>
Group* InputTags::newChoiceGroup(const GroupAttributes& a, const plat::WString& caption) {
    const StyleRef style = createChoiceGroupStyle();
    context.applyPageFont(style.get());
    // Any mode but "multiple", a missing one included, gives a group with a single choice.
    const int type = plat::equalsNoCase(a.mode, u"multiple") ? Choice::MULTIPLE : Choice::EXCLUSIVE;
    auto* group = new Group(caption, type, style.get());
    group->id = a.id;
    group->name = a.name;
    group->infoText = a.tip;
    if (a.encrypt) group->encrypt = u"true";
    // The group was built with the style before the rule and the class were applied, so the styled
    // result is handed to it again below.
    StyleSheet::applyRule(style.get(), u"choicegroup");
    Style* styled = styles.applyStyleClass(style.get(), a.styleClass);
    // The two group classes take different arguments in applyStyle. The branch is chosen at
    // compile time, because the call that does not fit the class would not compile.
    if constexpr (std::is_same_v<Group, ChoiceGroup>)
        group->applyStyle(styled, false);
    else
        group->applyStyle(styled);
    return group;
}

// Builds the column form: its options get LAYOUT_EXPAND and may wrap. Without an engine, a caption
// with "#system" anywhere in it becomes empty as a whole, not just at the reference; other
// captions stay as they are.
Item* InputTags::choicegroupTag(XmlDocument& doc, bool nested) {
    GroupAttributes a = readGroupAttributes(doc);
    PageContext* browser = context.engine();
    // Without an engine no setting can be read: the references read as empty.
    const plat::WString caption = browser ? resolveSettingReferences(a.caption)
                                  : a.caption.find(u"#system") != plat::WString::npos
                                      ? plat::WString()
                                      : a.caption;
    auto* group = newChoiceGroup<ChoiceGroup>(a, caption);
    std::unique_ptr<MenuNode> menu = buildOptions(doc, group, LAYOUT_EXPAND, true);
    if (saysFalse(a.focus)) group->appearanceMode = PLAIN;
    finishGroup(group, a, menu.get(), nested);
    return group;
}

// Differs from the column form in that the options get no layout flag and do not wrap. Without an
// engine the caption is shown as written, references included.
Item* InputTags::singlelinechoicegroupTag(XmlDocument& doc, bool nested) {
    GroupAttributes a = readGroupAttributes(doc);
    const plat::WString caption =
        context.engine() ? resolveSettingReferences(a.caption) : a.caption;
    auto* group = newChoiceGroup<InLineChoiceGroup>(a, caption);
    std::unique_ptr<MenuNode> menu = buildOptions(doc, group, 0, false);
    finishGroup(group, a, menu.get(), nested);
    return group;
}

// Reads its attributes itself instead of through readGroupAttributes, and builds its options with
// the combo list style. The value is compared as it stands, without resolving setting references.
Item* InputTags::comboboxTag(XmlDocument& doc, bool nested) {
    const plat::WString mode = getAttr(doc, u"mode", u"m");
    plat::WString value = getAttr(doc, u"value", u"v");
    const bool encrypt = plat::equalsNoCase(getAttr(doc, u"encrypt", u"e"), u"true");
    if (encrypt) value = unscrambleValue(value, false);
    // The mode is compared with these two literals; other texts, and an empty one, give EXCLUSIVE.
    // The options below are created with the same type as the box.
    const int type = plat::equalsNoCase(mode, u"multiple")    ? Choice::MULTIPLE
                     : plat::equalsNoCase(mode, u"implitcit") ? Choice::IMPLICIT
                                                              : Choice::EXCLUSIVE;
    const StyleRef style = createComboBoxStyle();
    context.applyPageFont(style.get());
    auto* box =
        new FilteredChoiceGroup(getAttr(doc, u"caption", u"cp"), u"请选择", type, style.get());
    StyleSheet::applyRule(style.get(), u"combobox");
    // Must come before attachItemCommands and attachItemListener: they wrap the listener they find
    // on the item, so the opener stays in the chain behind their adapters.
    box->setItemCommandListener(&listOpener());
    box->id = getAttr(doc, u"id");
    box->name = getAttr(doc, u"name", u"n");
    box->infoText = getAttr(doc, u"tip");
    if (encrypt) box->encrypt = u"true";
    box->setStyle(styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl")));
    std::unique_ptr<MenuNode> menu;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            if (isTag(doc.getTagName(), u"command", u"cmd")) {
                menu = menus.buildCommandMenu(doc);
                continue;
            }
            const StyleRef optionStyle = createComboListStyle();
            context.applyPageFont(optionStyle.get());
            auto* option =
                new ChoiceItem(getAttr(doc, u"caption", u"cp"), nullptr, type, optionStyle.get());
            // Option and value go in together, so they cannot get out of step.
            box->append(option, getAttr(doc, u"value", u"v"));
            StyleSheet::applyRule(optionStyle.get(), u"radio");
            option->setStyle(
                styles.applyStyleClass(optionStyle.get(), getAttr(doc, u"class", u"cl")));
        }
        doc.outOfElement();
    }
    // Preselects the first option whose string equals the value, ignoring case. Positions are one
    // higher than indexes here: a match at i = 2 selects position 3. Without a match nothing is
    // selected by this loop.
    for (int i = 0; i < box->size(); ++i) {
        if (plat::equalsNoCase(box->getString(i), value)) {
            box->selectPosition(i + 1);
            break;
        }
    }
    // Comes after the preselection, so that the selected option belongs to the initial state.
    box->rememberInitialValue();
    // These attributes are read after the children, which works because outOfElement has brought
    // the cursor back to the combo box.
    box->onFocusAction = getAttr(doc, u"onfocus", u"of");
    box->onLoseFocusAction = getAttr(doc, u"onlosefocus", u"lf");
    box->setOnChange(getAttr(doc, u"onchange", u"ch"));
    if (PageContext* browser = context.engine()) box->setEventListener(browser->eventListener());
    menus.attachItemCommands(box, menu.get(), nullptr);
    if (!nested) context.attachItemListener(box);
    return box;
}
