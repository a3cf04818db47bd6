// What widgets and screens report to their listeners, and the small listener interfaces
// that connect the toolkit with the engine. An event is created by its raiser, handed to one
// listener call and deleted by the raiser afterwards; listeners never keep it.
#pragma once

#include <utility>

#include "platform/Str.h"

class Command;
class Displayable;
class Item;

class Event {
  public:
    explicit Event(plat::WString eventName) : name(std::move(eventName)) {}
    Event(plat::WString eventName, Item* eventSource)
        : name(std::move(eventName)), source(eventSource) {}
    // The response record of the router: the URL in the second text and two numbers.
    Event(plat::WString text, int first, int second)
        : secondText(std::move(text)), firstInt(first), secondInt(second) {}
    virtual ~Event() = default;

    virtual plat::WString toString() const { return {}; }

    plat::WString name;  // for most events the action script the listener runs
    plat::WString secondText;
    int firstInt = 0;
    int secondInt = 0;
    plat::WString kind;      // "List" marks the choice of an entry in a list-like widget
    plat::WString action;    // the chosen entry's action (kind "List"); the bound script of cell
                             // and text-field events
    Item* source = nullptr;  // not owned
};

class ButtonEvent : public Event {
  public:
    ButtonEvent(plat::WString eventName, plat::WString hrefText, plat::WString scriptText,
                plat::WString buttonText)
        : Event(std::move(eventName)),
          href(std::move(hrefText)),
          script(std::move(scriptText)),
          text(std::move(buttonText)) {}
    plat::WString href, script, text;
};

class HyperEvent : public Event {
  public:
    HyperEvent(plat::WString eventName, plat::WString hrefText, plat::WString scriptText)
        : Event(std::move(eventName)), href(std::move(hrefText)), script(std::move(scriptText)) {}
    plat::WString href, script;
};

// A key bound in the screen's key map: the name is the bound action.
class KeyEvent : public Event {
  public:
    KeyEvent(plat::WString label, plat::WString boundAction)
        : Event(std::move(boundAction)), keyLabel(std::move(label)) {}
    plat::WString keyLabel;
};

class TableCellEvent : public Event {
  public:
    TableCellEvent(plat::WString eventName, int col, int rowIndex, plat::WString text,
                   plat::WString cellAction)
        : Event(std::move(eventName)), column(col), row(rowIndex), cellText(std::move(text)) {
        action = std::move(cellAction);
    }
    // "(x,y):2,5 value: abc"
    plat::WString toString() const override;
    int column, row;
    plat::WString cellText;
};

class TableRowEvent : public Event {
  public:
    TableRowEvent(plat::WString eventName, int rowIndex, plat::WString action)
        : Event(std::move(eventName)), row(rowIndex), rowAction(std::move(action)) {}
    int row;
    plat::WString rowAction;
};

// Raised by a text field, which fills the field name, its text and the source.
class TextFieldEvent : public Event {
  public:
    TextFieldEvent(plat::WString eventName, plat::WString fieldAction)
        : Event(std::move(eventName)) {
        action = std::move(fieldAction);
    }
    plat::WString fieldName, fieldText;
};

// Raised by Screen::showNotify with the name "Form"; listeners treat it as a plain Event.
class FormShowEvent : public Event {
  public:
    FormShowEvent(plat::WString eventName, plat::WString showScript)
        : Event(std::move(eventName)), script(std::move(showScript)) {}
    plat::WString script;
};

// --- listener interfaces ---

// Common base of the one-operation interfaces.
class Listener {
  public:
    virtual ~Listener() = default;
};

class EventListener : public Listener {
  public:
    virtual void handleEvent(Event* event) = 0;
};

class CommandListener : public Listener {
  public:
    virtual void commandAction(Command* command, Displayable* source) = 0;
};

class ItemStateListener : public Listener {
  public:
    virtual void itemStateChanged(Item* item) = 0;
};

class CancelListener : public Listener {
  public:
    virtual void cancel() {}
};

class NavigationHandler {
  public:
    virtual ~NavigationHandler() = default;
    virtual void openUrl(const plat::WString&, int /*showBusy*/, int /*busyState*/) {}
    virtual int getRefreshMode() = 0;
};

// What a screen's keypads report to (its keypad host).
class KeypadListener {
  public:
    virtual ~KeypadListener() = default;
    virtual void onKeypadText(const plat::WString& text) = 0;
    virtual void onKeypadClosed() = 0;
    virtual void setOverlayFlag(int bit, bool on) = 0;
};

// Receives an item's commands.
class ItemCommandListener {
  public:
    virtual ~ItemCommandListener() = default;
    virtual void commandAction(Command*, Item*) {}
    virtual void stringAction(const plat::WString& /*label*/, const plat::WString& /*action*/) {}
};
