// Turns the frame's key and character messages into calls of the current Displayable. A
// key held down gives keyPressed for its first three key-down messages and keyRepeated
// from the fourth on; a key-up in between starts over.
#pragma once

#include <cstdint>

class Displayable;

class KeyForwarder {
  public:
    // Back, tab, return, shift, escape, space, the page and arrow keys, insert, delete,
    // the two soft keys and a few more.
    static bool isForwardedKey(unsigned vk);

    void keyDown(Displayable* target, unsigned vk, unsigned repeatCount);
    void keyUp(Displayable* target, unsigned vk, unsigned repeatCount);
    // A character goes to the displayable's charTyped (a page screen gives it to the
    // focused text field as a character, never as a soft key or an arrow).
    void character(Displayable* target, char16_t ch, unsigned repeatCount);

  private:
    static constexpr int kPressesBeforeRepeat = 2;

    // Counts key-ups; a key-down that sees a new count follows a release. It starts apart
    // from the count seen, so that the very first key-down counts as a fresh press.
    uint64_t keyUps_ = 0;
    uint64_t seenKeyUps_ = UINT64_MAX;
    int repeats_ = 0;
};
