#include "ui/WidgetInterfaces.h"

namespace {

WidgetFactory& factory() {
    static WidgetFactory f;
    return f;
}

// Its holder is never destroyed: the bar lives until destroyStatusBar, and no destructor
// of it runs after the toolkit's own statics are gone.
std::unique_ptr<StatusBar>& statusBar() {
    static auto* item = new std::unique_ptr<StatusBar>;
    return *item;
}

}  // namespace

void setWidgetFactory(WidgetFactory f) {
    factory() = std::move(f);
}
const WidgetFactory& widgetFactory() {
    return factory();
}

StatusBar* statusBarItem() {
    return statusBar().get();
}

void destroyStatusBar() {
    statusBar().reset();
}

// initScreenMetrics makes the one status bar through the widget library's factory.
void makeStatusBar() {
    if (statusBar() || !factory().createStatusBar) return;
    statusBar() = factory().createStatusBar(u"oper.png", u"lock.png");
}
