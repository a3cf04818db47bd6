/*
 * Looks a key's script up by name and sends it to the screen's listener as a KeyEvent; without a
 * script or listener nothing is repainted.
 */
#include "ui/KeyBindings.h"

#include "ui/Event.h"
#include "ui/Screen.h"
#include "util/TextUtils.h"

void KeyBindings::bindKey(const plat::WString& keyName, const plat::WString& script) {
    keyMap[keyName] = script;
}

void KeyBindings::dispatchBoundKey(int vk) {
    plat::WString name = keyName(vk);
    auto it = keyMap.find(name);
    // A key's own binding wins over "all".
    if (it == keyMap.end()) it = keyMap.find(u"all");
    if (it == keyMap.end() || !screen.eventListener) return;
    KeyEvent e(name, it->second);
    screen.eventListener->handleEvent(&e);
    screen.repaint();
}
