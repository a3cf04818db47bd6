// The tags that feed the status bar: "time" restarts its clock, "newmsg" sets its
// new-message icon. Both build nothing.
#include "page/PageBuilder.h"
#include "page/XmlDocument.h"
#include "platform/Time.h"
#include "ui/WidgetInterfaces.h"

// The "value" attribute is read by the device but the clock takes the device's own time.
Item* PageBuilder::timeTag(XmlDocument&, bool) {
    if (StatusBar* bar = statusBarItem()) bar->setTime(plat::currentTime());
    return nullptr;
}

// Only a "file://" picture that loads replaces the icon.
Item* PageBuilder::newmsgTag(XmlDocument& doc, bool) {
    StatusBar* bar = statusBarItem();
    if (!bar) return nullptr;
    if (ImagePtr icon = fileImage(getAttr(doc, u"src"))) bar->setMessageIcon(icon);
    return nullptr;
}
