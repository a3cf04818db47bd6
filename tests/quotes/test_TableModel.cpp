/*
 * Exercises a table model that holds texts, colours, flags and row scripts as parallel matrices
 * and must keep them in step. Small builders make the matrices and a four-row sample model, and
 * the tests read the cells back through its getters. An update goes in whole or not at all: a
 * matrix of the wrong width leaves the old contents in place and puts a report on stderr. After an
 * accepted update the model can tell which cells changed, and the last test compares that record
 * with the edit it made.
 */
#include <gtest/gtest.h>

#include "quotes/TableModel.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Each inner list becomes a row of its own length, so ragged matrices can be built on purpose for
// the refusal cases.
TextMatrix texts(std::initializer_list<std::initializer_list<const char16_t*>> rows) {
    TextMatrix m;
    for (auto row : rows) {
        m.emplace_back();
        for (const char16_t* cell : row) m.back().push_back(cell);
    }
    return m;
}

// The getters take the column first, while the raw matrices are indexed by row first: cell(m, 1,
// 0) reads the text at rows()[0][1].
std::string cell(const AbstractTableModel& m, int column, int row) {
    return plat::toUtf8(m.getValueAt(column, row));
}

// Names, codes, colours 1..n, flags and row scripts that tell the rows apart.
std::unique_ptr<TableModel> stocks() {
    // Each script row has three cells for two columns. The extra last cell belongs to the row as a
    // whole, which is why the tests read scripts at index 2.
    auto m = std::make_unique<TableModel>(
        texts({{u"浦发银行", u"600000"},
               {u"平安银行", u"000001"},
               {u"万科A", u"000002"},
               {u"贵州茅台", u"600519"}}),
        ColourMatrix{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, TableRow{u"名称", u"代码"},
        std::vector<int32_t>{4, 8},
        texts(
            {{u"", u"", u"row0"}, {u"", u"", u"row1"}, {u"", u"", u"row2"}, {u"", u"", u"row3"}}));
    m->setCellFlags(FlagMatrix{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, false);
    m->setColumnKeys({u"name", u"code"});
    return m;
}

// Counts calls, so a test can tell a listener registered twice from one registered once.
class Listener : public TableModelListener {
  public:
    void tableChanged(AbstractTableModel*) override { ++calls; }
    int calls = 0;
};

TEST(TableModel, ReadersGiveNeutralValuesOutsideTheCells) {
    TableModel plain(texts({{u"a", u"b"}}), {}, std::nullopt, {});
    EXPECT_FALSE(plain.hasHead());
    EXPECT_EQ(plain.getColumnFlag(0), 4);  // no flags given: every column left
    EXPECT_EQ(plain.getColumnFlag(9), 4);
    EXPECT_EQ(plain.getCellColor(0, 0), 0);  // no colours
    EXPECT_EQ(plain.getCellFlag(0, 0), 0);
    EXPECT_EQ(plain.getCellActions(), nullptr);
    EXPECT_EQ(cell(plain, 2, 0), "");
    EXPECT_EQ(cell(plain, 0, -1), "");
    EXPECT_EQ(plat::toUtf8(plain.getColumnName(0)), "");
    EXPECT_EQ(plat::toUtf8(plain.getColumnKey(0)), "");

    auto m = stocks();
    EXPECT_EQ(m->getColumnFlag(1), 8);
    EXPECT_EQ(m->getColumnFlag(2), 4);  // beyond the flags given
    // Row 3 is the last of four. Column 2 and row 4 lie one step outside and must give 0, not a
    // read past the matrix.
    EXPECT_EQ(m->getCellColor(1, 3), 4);
    EXPECT_EQ(m->getCellColor(2, 3), 0);
    EXPECT_EQ(m->getCellFlag(1, 3), 1);
    EXPECT_EQ(m->getCellFlag(1, 4), 0);

    // With no rows to measure, the column count has to come from the head.
    TableModel headOnly({}, {}, TableRow{u"一", u"二", u"三"}, {});
    EXPECT_TRUE(headOnly.hasHead());
    EXPECT_EQ(headOnly.getRowCount(), 0);
    EXPECT_EQ(headOnly.getColumnCount(), 3);
}

TEST(TableModel, ReaderAndWriterCounters) {
    TableModel m;
    ASSERT_TRUE(m.tryLockRead());
    EXPECT_FALSE(m.tryLockWrite());  // one reader counted
    EXPECT_TRUE(m.tryLockRead());    // readers share
    m.unlockRead();
    m.unlockRead();
    m.unlockRead();  // one too many: stays at 0
    ASSERT_TRUE(m.tryLockWrite());
    // Both attempts fail at once instead of waiting, so a caller must test the result before
    // touching the model.
    EXPECT_FALSE(m.tryLockRead());
    EXPECT_FALSE(m.tryLockWrite());
    m.unlockWrite();
    m.unlockWrite();
    EXPECT_TRUE(m.tryLockRead());
}

TEST(TableModel, MatricesThatDoNotFitAreRefusedAndReported) {
    struct Case {
        const char* name;
        TableUpdate update;
        const char* report;
    };
    // Each helper fills one part of the update and leaves the others unset, so a case carries a
    // single bad matrix.
    auto data = [](TextMatrix m) {
        TableUpdate u;
        u.data = std::move(m);
        return u;
    };
    auto colours = [](ColourMatrix m) {
        TableUpdate u;
        u.colours = std::move(m);
        return u;
    };
    auto flags = [](FlagMatrix m) {
        TableUpdate u;
        u.flags = std::move(m);
        return u;
    };
    // The ragged cases begin with a row of three cells, which agrees with the head, so the
    // comparison between rows has to catch the shorter second row.
    Case cases[] = {
        {"rows longer than the head", data(texts({{u"1", u"2", u"3", u"4"}})),
         "Head and data cannot contain different row lengths "},
        {"ragged rows", data(texts({{u"1", u"2", u"3"}, {u"1", u"2"}})),
         "Data cannot contain different row lengths "},
        {"colours beside the head", colours({{1, 2}}),
         "Head and color cannot contain different row lengths "},
        {"ragged colours", colours({{1, 2, 3}, {1}}), "Data cannot contain different row lengths"},
        {"flags beside the head", flags({{1}}),
         "Head and data cannot contain different row lengths "},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableModel m(texts({{u"a", u"b", u"c"}}), {{5, 5, 5}}, TableRow{u"一", u"二", u"三"}, {});
        // A good part of the same update is not installed either.
        c.update.head = TableRow{u"一", u"二", u"三"};
        // The filler fits the head and has two rows against the model's one. Had it been
        // installed, the row count would read 2 and the first cell "x".
        if (!c.update.data) c.update.data = texts({{u"x", u"y", u"z"}, {u"x", u"y", u"z"}});
        // Google Test allows one stderr capture at a time, so each must be fetched before the next
        // begins.
        CaptureStderr();
        EXPECT_FALSE(m.apply(std::move(c.update)));
        std::string err = GetCapturedStderr();
        EXPECT_NE(err.find(c.report), std::string::npos) << err;
        EXPECT_EQ(m.getRowCount(), 1);
        EXPECT_EQ(m.getColumnCount(), 3);
        EXPECT_EQ(cell(m, 0, 0), "a");
        EXPECT_EQ(m.getCellColor(2, 0), 5);
    }

    // The head alone fixes the width at three here, although there are no data rows to compare
    // with.
    TableModel m({}, {}, TableRow{u"一", u"二", u"三"}, {});
    CaptureStderr();
    EXPECT_FALSE(m.setData(texts({{u"1", u"2", u"3", u"4"}}), false));
    EXPECT_FALSE(GetCapturedStderr().empty());
    EXPECT_EQ(m.getColumnCount(), 3);
    CaptureStderr();
    EXPECT_FALSE(m.setCellActions(texts({{u"a", u"b", u"c"}})));  // one short of the row slot
    EXPECT_FALSE(GetCapturedStderr().empty());
    // Three columns and the row slot make four cells. The model has no data rows yet, and one row
    // of actions is still accepted.
    EXPECT_TRUE(m.setCellActions(texts({{u"a", u"b", u"c", u"row"}})));
}

TEST(TableModel, RowEditsMoveEveryMatrixTogether) {
    auto m = stocks();
    ASSERT_TRUE(m->removeRow(1));
    EXPECT_EQ(m->getRowCount(), 3);
    // Row 1 is now 万科A with its own colour, flags and script.
    EXPECT_EQ(cell(*m, 0, 1), "万科A");
    EXPECT_EQ(m->getCellColor(0, 1), 3);
    EXPECT_EQ(m->getCellFlag(0, 1), 1);
    EXPECT_EQ(plat::toUtf8((*m->getCellActions())[1][2]), "row2");
    // Three rows are left, so 3 is now the first index past the end.
    EXPECT_FALSE(m->removeRow(3));
    EXPECT_FALSE(m->removeRow(-1));

    // The first and last rows change places. The old last row brings its colour 4, its flags {1,
    // 1} and its script to row 0.
    ASSERT_TRUE(m->swapRows(0, 2));
    EXPECT_EQ(cell(*m, 0, 0), "贵州茅台");
    EXPECT_EQ(m->getCellColor(0, 0), 4);
    EXPECT_EQ(m->getCellFlag(1, 0), 1);
    EXPECT_EQ(plat::toUtf8((*m->getCellActions())[0][2]), "row3");
    EXPECT_EQ(plat::toUtf8((*m->getCellActions())[2][2]), "row0");
    EXPECT_FALSE(m->swapRows(0, 3));
}

TEST(TableModel, RemovingRowsByKey) {
    auto m = stocks();
    // The column key matches without regard to case, and a value found in no row does not spoil
    // the result: rows 0 and 3 go, and rows 1 and 2 move up in their old order.
    EXPECT_TRUE(m->removeRowsByKey({u"600519", u"600000", u"999999"}, u"CODE"));
    ASSERT_EQ(m->getRowCount(), 2);
    EXPECT_EQ(cell(*m, 1, 0), "000001");
    EXPECT_EQ(cell(*m, 1, 1), "000002");
    EXPECT_EQ(plat::toUtf8((*m->getCellActions())[1][2]), "row2");
    EXPECT_FALSE(m->removeRowsByKey({u"000001"}, u"price"));  // no column has the key
    EXPECT_FALSE(m->removeRowsByKey({}, u"code"));
    EXPECT_FALSE(m->removeRowsByKey({u"000001"}, u""));
    EXPECT_EQ(m->getRowCount(), 2);
    EXPECT_TRUE(m->removeRowsByKey({u"万科a"}, u"name"));  // texts without regard to case
    EXPECT_EQ(m->getRowCount(), 1);
}

TEST(TableModel, ListenersAndWhatAnUpdateChanged) {
    auto m = stocks();
    Listener a, b;
    m->addTableModelListener(&a);
    m->addTableModelListener(&a);
    m->addTableModelListener(nullptr);
    m->addTableModelListener(&b);
    m->fireTableChanged();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    // One call drops both registrations of the listener, so its count stays at 2 after the next
    // firing.
    m->removeTableModelListener(&a);
    m->fireTableChanged();
    EXPECT_EQ(a.calls, 2);

    // The same rows with one price changed: that row alone, and nothing moved.
    ASSERT_TRUE(m->tryLockWrite());
    TableUpdate u;
    u.data = m->rows();
    (*u.data)[2][0] = u"万科Ａ";
    // The colours are handed in again with equal values. Changes are found by comparing contents,
    // so this marks nothing.
    u.colours = m->colourRows();
    ASSERT_TRUE(m->apply(std::move(u)));
    m->unlockWrite();
    EXPECT_FALSE(m->shapeChanged());
    const std::vector<ChangedCells>& changed = m->changedCells();
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_FALSE(changed[0].any());
    EXPECT_FALSE(changed[1].any());
    // The range is inclusive: first and last are both 0 when column 0 alone changed.
    EXPECT_EQ(changed[2].first, 0);
    EXPECT_EQ(changed[2].last, 0);  // only the name
    EXPECT_FALSE(changed[3].any());

    // One row more: the shape changed.
    ASSERT_TRUE(m->tryLockWrite());
    TextMatrix more = m->rows();
    more.push_back({u"招商银行", u"600036"});
    EXPECT_TRUE(m->setData(std::move(more), false));
    m->unlockWrite();
    EXPECT_TRUE(m->shapeChanged());
}

}  // namespace
