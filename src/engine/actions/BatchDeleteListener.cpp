/*
 * Builds a multiple-choice screen from a table's rows and carries out the deletion when its button
 * fires. makeBatchDeleteScreen adds an option and a value per row in the same order, and
 * handleEvent later reads both by one index. The listener keeps plain pointers to the choice
 * group, the table and the return page, so the table may be touched only after the engine confirms
 * that it still holds the page.
 */
#include "engine/actions/BatchDeleteListener.h"

#include "engine/EngineHost.h"
#include "engine/actions/TableActions.h"
#include "platform/MessageBox.h"
#include "quotes/FixTableItem.h"
#include "ui/DefaultStyles.h"
#include "ui/UiMetrics.h"
#include "util/FavouriteStore.h"
#include "widgets/ButtonItem.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/ChoiceItem.h"

namespace {

// The screen keeps the listener its button reports to.
class BatchDeleteForm : public Form {
  public:
    using Form::Form;
    std::unique_ptr<BatchDeleteListener> listener;
};

}  // namespace

BatchDeleteListener::BatchDeleteListener(Host& engine, EngineHost& shell, ChoiceGroup* choices,
                                         int kind, plat::WString keyColumn, FixTableItem* table,
                                         PageRecord* returnPage)
    : engine(engine),
      shell(shell),
      choices(choices),
      kind(kind),
      keyColumn(std::move(keyColumn)),
      table(table),
      returnPage(returnPage) {}

void BatchDeleteListener::handleEvent(Event*) {
    if (shell.messageBox(u"确认删除选中的自选股？", u"删除确认", plat::MB_YESNO) != plat::IDYES)
        return;
    std::vector<plat::WString> codes;
    FavouriteGroups* group = engine.favouriteStore().currentGroup();
    for (int i = 0; i < choices->size(); ++i) {
        if (!choices->isSelected(i)) continue;
        codes.push_back(choices->valueAt(i));
        // Without a current group the codes are still collected, and their rows still leave the
        // table.
        if (group) group->remove(kind, codes.back());
    }
    // Saved before the page check, so the deletion is kept even when there is no table left to
    // update.
    engine.saveUserDataChanges();
    // The page the screen came from may have left the history meanwhile (a page that is
    // not cached gives way to the next one): its table is gone with it then.
    if (!engine.holdsPage(returnPage)) return;
    table->removeRowsByKey(codes, keyColumn);
    engine.switchPage(returnPage);
}

std::unique_ptr<Form> makeBatchDeleteScreen(BatchDeleteListener::Host& engine, EngineHost& shell,
                                            FixTableItem& table, const plat::WString& kindName,
                                            const plat::WString& nameColumn,
                                            const plat::WString& keyColumn,
                                            PageRecord* returnPage) {
    int name = columnOfKey(table, nameColumn), key = columnOfKey(table, keyColumn);
    int kind = FavouriteGroups::kindFromName(kindName);
    // A negative number stands for "not found" in all three lookups; leaving here means nothing
    // has been allocated yet.
    if (name < 0 || key < 0 || kind < 0) return nullptr;
    auto form = std::make_unique<BatchDeleteForm>(u"批量删除", createDeleteListStyle().get());
    form->setTitle(u"批量删除");
    auto* choices = new ChoiceGroup(u"批量删除", Choice::MULTIPLE, createChoiceGroupStyle().get());
    const TableModel* model = table.getModel();
    for (int r = 0; r < model->getRowCount(); ++r) {
        choices->appendItem(new ChoiceItem(model->getValueAt(name, r), nullptr, Choice::MULTIPLE,
                                           createChoiceItemStyle(0x800).get()));
        // Must stay in step with appendItem: handleEvent takes valueAt(i) as the code of the
        // option that isSelected(i) reports.
        choices->appendValue(model->getValueAt(key, r));
    }
    // The form owns the listener and the button gets only a raw pointer, so the listener has to
    // exist before the button and live as long as the screen.
    form->listener = std::make_unique<BatchDeleteListener>(engine, shell, choices, kind, keyColumn,
                                                           &table, returnPage);
    float scale = uiMetrics().scale;
    // The casts drop fractions: at a scale of 1.5 the button is 112 by 34.
    auto* button = new ButtonItem(u"确定", createButtonStyle().get(), int(75 * scale),
                                  int(23 * scale), form->listener.get());
    form->append(choices);
    form->append(button);
    return form;
}
