// The contact chooser (the contact store's choose-contact service): a dialog listing the
// contacts of the contacts file (Phone.h) by name and number under a heading of its own
// (the task bar may be hidden). User-interface thread.
#pragma once

#include <optional>

#include "platform/Dialog.h"
#include "platform/Phone.h"

namespace plat {

// The chosen contact; nothing when cancelled or when there is none to choose.
std::optional<Contact> chooseContact();

class ContactChooser : public Dialog {
  public:
    static constexpr int kList = 1001, kOk = 1, kCancel = 2;
    explicit ContactChooser(std::vector<Contact> contacts);
    const std::optional<Contact>& chosen() const { return chosen_; }

  protected:
    bool onInitDialog() override;
    void layoutControls(const Rect& client) override;
    void onControl(unsigned id, unsigned code) override;

  private:
    std::vector<Contact> contacts_;
    std::optional<Contact> chosen_;
    StaticText heading_;
    ListBox list_;
    PushButton ok_, cancel_;
};

}  // namespace plat
