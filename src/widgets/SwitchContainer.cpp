#include "widgets/SwitchContainer.h"

#include "ui/Inputable.h"
#include "ui/Screen.h"

SwitchContainer::SwitchContainer() : Container(false) {}

void SwitchContainer::setItems(Item* s, Item* first, Item* second, Item* third) {
    selector = s;
    for (Item* item : {s, first, second, third})
        if (item) add(item);
    showMatching();
}

void SwitchContainer::handleEvent(Event*) {
    if (!showMatching()) return;
    if (Screen* s = getScreen()) s->repaint();
}

bool SwitchContainer::showMatching() {
    auto* input = dynamic_cast<Inputable*>(selector);
    if (!input || size() <= 0) return false;
    const plat::WString value = input->getValue();
    const std::vector<Item*> children = getItems();  // hiding a child refreshes the list
    for (Item* child : children) {
        // The selector itself is never switched: hiding it would take away the control
        // the user just chose with.
        if (child == selector || !plat::equalsNoCase(child->id, value)) continue;
        if (shown) {
            shown->setVisible(false);
            if (auto* field = dynamic_cast<Inputable*>(shown)) field->reset();
        }
        child->setVisible(true);
        shown = child;
        return true;
    }
    return false;
}
