#include "ui/WidgetInterfaces.h"

namespace {

WidgetFactory& factory() {
    static WidgetFactory f;
    return f;
}

StatusBar*& statusBar() {
    static StatusBar* item = nullptr;
    return item;
}

}  // namespace

void setWidgetFactory(WidgetFactory f) {
    factory() = std::move(f);
}
const WidgetFactory& widgetFactory() {
    return factory();
}

StatusBar* statusBarItem() {
    return statusBar();
}

void destroyStatusBar() {
    delete statusBar();
    statusBar() = nullptr;
}

// initScreenMetrics makes the one status bar through the widget library's factory.
void makeStatusBar() {
    if (statusBar() || !factory().createStatusBar) return;
    statusBar() = factory().createStatusBar(u"oper.png", u"lock.png");
}
