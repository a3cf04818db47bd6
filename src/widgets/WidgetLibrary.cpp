/*
 * Starts from the factory in force, replaces three of its creation functions and stores the
 * result, so entries not named here keep their value. Callers receive the concrete widgets through
 * StatusBar, KeypadPopup and StockCodeKeypadPopup pointers.
 */
#include "widgets/WidgetLibrary.h"

#include "widgets/CharKeypad.h"
#include "widgets/StatusBarItem.h"
#include "widgets/StockCodeKeypad.h"

void installWidgetFactory() {
    WidgetFactory f = widgetFactory();
    f.createStatusBar = [](const plat::WString& operatorFile,
                           const plat::WString& messageFile) -> std::unique_ptr<StatusBar> {
        return std::make_unique<StatusBarItem>(operatorFile, messageFile);
    };
    f.createCharKeypad = [](KeypadListener* listener) -> std::unique_ptr<KeypadPopup> {
        return std::make_unique<CharKeypad>(listener);
    };
    f.createStockCodeKeypad = [](Screen* owner) -> std::unique_ptr<StockCodeKeypadPopup> {
        return std::make_unique<StockCodeKeypad>(owner);
    };
    setWidgetFactory(std::move(f));
}
