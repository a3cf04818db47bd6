// A Displayable that logs what reaches it: keys as "P 38" (pressed), "R 38" (repeated),
// "U 38" (released), the stylus as "D x y" (down), "M x y" (dragged), "L x y" (lifted).
#pragma once

#include <string>
#include <vector>

#include "ui/Displayable.h"

namespace shelltest {

class InputLog : public Displayable {
  public:
    std::vector<std::string> log;

    void paint(Graphics*) override {}
    void paintContent(Graphics*) override {}
    void showNotify() override {}
    void hideNotify(Displayable*, bool) override {}
    void keyPressed(int vk, int, unsigned) override { add("P", vk); }
    void keyRepeated(int vk, int, unsigned) override { add("R", vk); }
    void keyReleased(int vk, int, unsigned) override { add("U", vk); }
    void pointerPressed(int x, int y) override { add("D", x, y); }
    void pointerReleased(int x, int y) override { add("L", x, y); }
    void pointerDragged(int x, int y) override { add("M", x, y); }

  private:
    void add(const char* what, int a, int b = -1) {
        log.push_back(std::string(what) + " " + std::to_string(a) +
                      (b >= 0 ? " " + std::to_string(b) : ""));
    }
};

}  // namespace shelltest
