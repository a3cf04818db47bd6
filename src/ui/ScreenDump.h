// The text dump of the current screen that the headless backend's "dump" and "until"
// commands and the end-to-end tests read. The format is stable (docs/architecture.md):
//
//   screen <Class> "<title>" id=<screen id>
//   softkeys "<left label>" "<right label>"
//   menu open                                   (only while the soft-key menu is open)
//   <Class> [id="<id>"] @<x>,<y> <w>x<h> [focused] [hidden] [label="..."] [text="..."]
//
// One line per item of the content tree (header first, then the content container, then
// the open menu), indented by two blanks per level. Coordinates are those of the screen,
// scrolling included. Texts are UTF-8 with \, " and line breaks escaped. The dump of the
// current screen ends with the display's paint counts:
//
//   paints screen=<whole-screen paints> items=<single-item repaints>
#pragma once

#include <string>

class Displayable;

std::string dumpScreen(const Displayable* d);
std::string dumpCurrentScreen();
// Registers dumpCurrentScreen with the platform's screen-dump hook.
void installScreenDumpHook();
