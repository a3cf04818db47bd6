/*
 * Holds the one installed host, which it does not own, and answers with built-in defaults while
 * there is none.
 */
#include "ui/ScreenHost.h"

namespace {

ScreenHost* gHost = nullptr;

}  // namespace

void setScreenHost(ScreenHost* host) {
    gHost = host;
}
ScreenHost* screenHost() {
    return gHost;
}

plat::COLORREF hostThemeColour(plat::WStringView key, plat::COLORREF fallback) {
    return gHost ? gHost->themeColour(key, fallback) : fallback;
}

plat::WString hostResourceFolder() {
    return gHost ? gHost->resourceFolder() : plat::WString(u"\\QD Pilot\\QD Resource\\");
}
