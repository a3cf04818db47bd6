#include "widgets/WidgetLibrary.h"

#include "widgets/StatusBarItem.h"

void installWidgetFactory() {
    WidgetFactory f = widgetFactory();
    f.createStatusBar = [](const plat::WString& operatorFile, const plat::WString& messageFile) {
        return static_cast<StatusBar*>(new StatusBarItem(operatorFile, messageFile));
    };
    setWidgetFactory(std::move(f));
}
