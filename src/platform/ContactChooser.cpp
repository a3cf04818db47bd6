/*
 * Runs a modal dialog over a list of contacts and hands back the one picked. onInitDialog adds one
 * list line per contact in the order of contacts_, so a row number doubles as an index into that
 * vector. onControl copies the picked entry into chosen_ before it ends the dialog with IDOK, and
 * chooseContact reads it only after that result.
 */
#include "platform/ContactChooser.h"

#include "platform/Dc.h"
#include "platform/MessageBox.h"
#include "platform/ScreenSurface.h"

namespace plat {

std::optional<Contact> chooseContact() {
    ContactChooser chooser(readContacts());
    chooser.setTitle(u"选择联系人");
    if (chooser.doModal() != IDOK) return std::nullopt;
    return chooser.chosen();
}

ContactChooser::ContactChooser(std::vector<Contact> contacts) : contacts_(std::move(contacts)) {}

bool ContactChooser::onInitDialog() {
    if (!addControl(heading_, u"STATIC", title(), 0) ||
        !addControl(list_, u"LISTBOX", u"", kList) || !addControl(ok_, u"BUTTON", u"确定", kOk) ||
        !addControl(cancel_, u"BUTTON", u"取消", kCancel))
        return false;
    std::vector<WString> lines;
    for (const Contact& c : contacts_) lines.push_back(c.name + u"  " + c.number);
    list_.setLines(std::move(lines));
    // -1 selects no row; OK is disabled as well then, which leaves Cancel.
    list_.setSelection(contacts_.empty() ? -1 : 0);
    ok_.enable(!contacts_.empty());
    return true;
}

void ContactChooser::layoutControls(const Rect& c) {
    const int k = screenScale(), gap = 6 * k;
    const int buttonHeight = systemFontHeight() + 10 * k, buttonWidth = 70 * k;
    const int buttonTop = c.bottom - gap - buttonHeight;
    const int listTop = gap + systemFontHeight() + gap;
    heading_.move(Rect{gap, gap, c.right - gap, listTop - gap});
    list_.move(Rect{gap, listTop, c.right - gap, buttonTop - gap});
    // Centres the button pair: at scale 1 and a client width of 240, left is (240 - 140 - 6) / 2 =
    // 47, so OK spans 47 to 117 and Cancel 123 to 193.
    const int left = (c.width() - 2 * buttonWidth - gap) / 2;
    ok_.move(Rect{left, buttonTop, left + buttonWidth, buttonTop + buttonHeight});
    cancel_.move(Rect{left + buttonWidth + gap, buttonTop, left + 2 * buttonWidth + gap,
                      buttonTop + buttonHeight});
}

void ContactChooser::onControl(unsigned id, unsigned code) {
    if (code != BN_CLICKED) return;
    if (id == kCancel) {
        endDialog(IDCANCEL);
    } else if (id == kOk && list_.selection() >= 0) {
        chosen_ = contacts_[size_t(list_.selection())];
        endDialog(IDOK);
    }
}

}  // namespace plat
