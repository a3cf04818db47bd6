// The batch-delete screen of "delmystockall": a multiple choice group of the focused quote
// table's rows (each option the row's name, its value the row's code) and a "确定" button.
// The button asks once, removes the chosen codes from the current favourites and their rows
// from the table, and goes back to the page the screen was opened from.
#pragma once

#include <memory>

#include "platform/Str.h"
#include "ui/Event.h"
#include "ui/Form.h"

class ChoiceGroup;
class EngineHost;
class FavouriteStore;
class FixTableItem;
class PageRecord;

class BatchDeleteListener : public EventListener {
  public:
    // What the listener needs of the engine.
    class Host {
      public:
        virtual ~Host() = default;
        virtual FavouriteStore& favouriteStore() = 0;
        // The favourites changed: their file is written again.
        virtual void saveUserDataChanges() = 0;
        // Whether the record is still a page of the history (or the transient one).
        virtual bool holdsPage(const PageRecord* record) const = 0;
        virtual void switchPage(PageRecord* record) = 0;
    };

    BatchDeleteListener(Host& engine, EngineHost& shell, ChoiceGroup* choices, int kind,
                        plat::WString keyColumn, FixTableItem* table, PageRecord* returnPage);

    // The "确定" button.
    void handleEvent(Event* event) override;

  private:
    Host& engine;
    EngineHost& shell;
    ChoiceGroup* choices;  // the screen's
    int kind;
    plat::WString keyColumn;
    FixTableItem* table;     // of the return page
    PageRecord* returnPage;  // the history's
};

// The screen, holding its listener; null when the table lacks the name or key column or the
// kind is neither "stock" nor "fund".
std::unique_ptr<Form> makeBatchDeleteScreen(BatchDeleteListener::Host& engine, EngineHost& shell,
                                            FixTableItem& table, const plat::WString& kind,
                                            const plat::WString& nameColumn,
                                            const plat::WString& keyColumn, PageRecord* returnPage);
