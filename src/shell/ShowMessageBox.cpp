/*
 * Shows one message box after another by remembering the latest caption under a mutex, and hooks
 * this function into the error and network reporting so that their boxes take the same path.
 */
#include "shell/ShowMessageBox.h"

#include <mutex>

#include "net/NetGlobals.h"
#include "platform/MessageBox.h"

namespace {

std::mutex gCaptionMutex;
plat::WString& rememberedCaption() {
    static plat::WString caption = u"default";
    return caption;
}

}  // namespace

int showMessageBox(plat::Window* owner, plat::WStringView text, plat::WStringView caption,
                   unsigned type) {
    plat::WString previous;
    {
        // The lock covers only the caption swap; held across the modal call below, it would block
        // other threads' boxes for as long as this one is open.
        std::lock_guard lock(gCaptionMutex);
        previous = rememberedCaption();
        rememberedCaption() = plat::WString(caption);
    }
    // Only a box of this program is closed, never another window with that title.
    plat::closeMessageBox(previous, plat::IDYES);
    return plat::messageBox(owner, text, caption, type);
}

void installErrorReporting(plat::Window* owner) {
    QDException::setOwner(owner);
    QDException::setMessageBoxFn(&showMessageBox);
    setNetMessageBoxOwner(owner);
    setNetMessageBoxFn([owner](plat::WStringView text, plat::WStringView caption, unsigned type) {
        return showMessageBox(owner, text, caption, type);
    });
}
