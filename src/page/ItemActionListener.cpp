/*
 * Both listeners look a command up by its label in their own action map and pass it to the next
 * listener when they have no entry for it. One raises the action as an event, the other has the
 * engine run it as a script.
 */
#include "page/ItemActionListener.h"

#include "page/PageContext.h"
#include "ui/Command.h"

ItemActionListener::ItemActionListener(PageContext* engine, ItemCommandListener* nextListener)
    : next(nextListener), browser(engine) {}

void ItemActionListener::commandAction(Command* command, Item* item) {
    if (!command) return;
    const auto it = actions.find(command->getLabel());
    // An empty action counts as unknown and falls through to the next listener.
    if (it != actions.end() && !it->second.empty()) {
        if (EventListener* engine = browser ? browser->eventListener() : nullptr) {
            Event event(it->second);
            engine->handleEvent(&event);
        }
        return;
    }
    if (next) next->commandAction(command, item);
}

void ItemActionListener::stringAction(const plat::WString& label, const plat::WString& action) {
    actions.emplace(label, action);
}

CommandActionListener::CommandActionListener(PageContext* engine, CommandListener* nextListener)
    : next(nextListener), browser(engine) {}

void CommandActionListener::commandAction(Command* command, Displayable* source) {
    if (command && browser) {
        const auto it = actions.find(command->getLabel());
        if (it != actions.end()) {
            // Running the script can drop the last outside reference to this listener, so self
            // holds one until the call returns, and the script is copied out of the map
            // beforehand.
            const std::shared_ptr<CommandActionListener> self = weak_from_this().lock();
            const plat::WString script = it->second;
            browser->runAction(script);
            return;
        }
    }
    if (next) next->commandAction(command, source);
}
