/*
 * Answers message box calls by queuing a request in the shared MessageBoxes and waiting for its
 * result. Other threads block in wait, while the user-interface thread runs a nested modal loop.
 * When the program is quitting, the box gets its negative answer.
 */
#include "platform/MessageBox.h"

#include <optional>

#include "platform/Backend.h"
#include "platform/MessageBoxes.h"
#include "platform/MessageLoop.h"
#include "platform/UiThread.h"

namespace plat {

int boxAnswer(unsigned type, bool affirmative) {
    // The low four bits hold the button set, the icon lies above them: MB_YESNO | MB_ICONQUESTION
    // is 0x24 and masks to 0x4.
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            return affirmative ? IDOK : IDCANCEL;
        case MB_YESNO:
            return affirmative ? IDYES : IDNO;
        default:
            return IDOK;
    }
}

int messageBox(Window* /*owner*/, WStringView text, WStringView caption, unsigned type) {
    auto& boxes = MessageBoxes::instance();
    auto& loop = MessageLoop::instance();
    // Once the loop is quitting, no new box is requested.
    if (isUiThread() && loop.quitting()) return boxAnswer(type, false);
    auto box = boxes.request(BoxInfo{WString(caption), WString(text), type});
    if (!isUiThread()) return boxes.wait(box);
    // Modal on the user-interface thread: input and painting go on, posted work waits.
    if (!loop.modalWait([&] { return boxes.resultOf(box).has_value(); }, -1))
        boxes.answer(box, boxAnswer(type, false));  // the program quits
    boxes.update();
    return boxes.resultOf(box).value_or(boxAnswer(type, false));
}

bool closeMessageBox(WStringView caption, int result) {
    return MessageBoxes::instance().closeByCaption(caption, result);
}

bool isMessageBoxOpen(WStringView caption, WStringView text) {
    return MessageBoxes::instance().isOpen(caption, text);
}

int closeAllMessageBoxes() {
    return MessageBoxes::instance().closeAll();
}

}  // namespace plat
