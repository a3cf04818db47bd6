// A container that shows, below a selector (its first child), only the one other child
// whose id equals the selector's value; a change of the selection switches the child shown.
// The server-site page uses it: a carrier selector over the carriers' site lists.
#pragma once

#include "ui/Container.h"
#include "ui/Event.h"

class SwitchContainer : public Container, public EventListener {
  public:
    SwitchContainer();

    // Appends the non-null items in this order (the selector is child 0) and shows the
    // matching one. The selector and the switched items are form inputs (Inputable).
    void setItems(Item* selector, Item* first, Item* second, Item* third);
    // The selector changed: the matching child is shown (the event itself is not passed on).
    void handleEvent(Event* event) override;
    // Shows the first child after the selector whose id equals the selector's value without
    // regard to case, after hiding and resetting the one shown so far; false when none
    // matches.
    bool showMatching();

    Item* getShown() const { return shown; }

  private:
    Item* selector = nullptr;
    Item* shown = nullptr;
};
