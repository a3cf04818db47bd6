/*
 * Filters key messages and turns them into pressed, repeated and released calls on the target.
 * keyUp advances a counter that keyDown compares with the last value it saw, which is how a fresh
 * press is told from a held key. The count is shared by all keys, not kept per key.
 */
#include "shell/KeyForwarder.h"

#include "ui/Displayable.h"

bool KeyForwarder::isForwardedKey(unsigned vk) {
    switch (vk) {
        case 3:
        case 4:
        case 8:
        case 9:
        case 12:
        case 13:
        case 27:
        case 43:
        case 45:
        case 46:
        case 112:
        case 113:
            return true;
        default:
            // Digits (48 to 57) and letters (65 to 90) are outside both ranges; typed text arrives
            // through character.
            return (vk >= 16 && vk <= 20) || (vk >= 32 && vk <= 41);
    }
}

void KeyForwarder::keyDown(Displayable* target, unsigned vk, unsigned repeatCount) {
    if (!target || !isForwardedKey(vk)) return;
    const int code = int(vk);
    if (keyUps_ != seenKeyUps_) {
        seenKeyUps_ = keyUps_;
        repeats_ = 0;
    } else if (repeats_ < kPressesBeforeRepeat) {
        ++repeats_;
    } else {
        target->keyRepeated(code);
        return;
    }
    // A message that already stands for several presses counts as a repeat, even right after a
    // release.
    if (repeatCount <= 1)
        target->keyPressed(code);
    else
        target->keyRepeated(code);
}

void KeyForwarder::keyUp(Displayable* target, unsigned vk, unsigned repeatCount) {
    // Counted before the checks, so a release without a target, or of a key not forwarded, still
    // ends the hold.
    ++keyUps_;
    if (!target || !isForwardedKey(vk)) return;
    if (repeatCount < 2)
        target->keyReleased(int(vk));
    else
        target->keyRepeated(int(vk));
}

void KeyForwarder::character(Displayable* target, char16_t ch, unsigned repeatCount) {
    if (target) target->charTyped(ch, int(repeatCount));
}
