// The contents of a quote table: an optional head row of column titles, rows of cell texts,
// and beside every cell a colour, a flag and an action script, plus a key and an alignment
// flag per column. The packet decoders replace whole matrices; the grid reads them to paint.
//
// Cell colours are COLORREF values, or kHighlightTextColour (-1) and kNormalTextColour (-2)
// for two colours of the table item. A cell flag of 1 marks a cell the last update changed.
// Column flags are alignments: 4 left, 1 centred, 8 right (tested in that order); another
// value is used as the text-drawing format. An action row holds one script per cell and
// then the script of the whole row.
//
// Every matrix setter checks the rows it is given against the head and against each other;
// rows that fail are not installed, the failure is reported on standard error and the
// model keeps what it had. Row edits move the rows of every matrix together, so a row's
// colours, flags and scripts always stay with its texts.
//
// Threads: all of it belongs to the user-interface thread. The reader and writer counters
// keep a paint that runs while an update is being installed (a repaint asked for by a
// listener) from reading half-replaced matrices.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Str.h"
#include "ui/Event.h"

class AbstractTableModel;
class TableDataHandler;

using TableRow = std::vector<plat::WString>;
using TextMatrix = std::vector<TableRow>;
using ColourMatrix = std::vector<std::vector<int32_t>>;
using FlagMatrix = std::vector<std::vector<int16_t>>;

class TableModelListener : public Listener {
  public:
    // After each completed update of the model.
    virtual void tableChanged(AbstractTableModel* model) = 0;
};

class AbstractTableModel {
  public:
    virtual ~AbstractTableModel() = default;

    virtual void addTableModelListener(TableModelListener* listener) = 0;
    virtual void removeTableModelListener(TableModelListener* listener) = 0;
    virtual int getColumnCount() const = 0;
    virtual int getRowCount() const = 0;
    virtual bool hasHead() const = 0;
    // Readers give a neutral value outside the stored cells: "", 0, or 4 for a column flag.
    virtual plat::WString getColumnName(int column) const = 0;
    virtual const plat::WString& getValueAt(int column, int row) const = 0;
    virtual int32_t getCellColor(int column, int row) const = 0;
    virtual int getCellFlag(int column, int row) const = 0;
    // Null when the model has no scripts.
    virtual const TextMatrix* getCellActions() const = 0;
    virtual const std::vector<int32_t>* getColumnFlags() const = 0;
    virtual int getColumnFlag(int column) const = 0;
    virtual bool removeRowsByKey(const std::vector<plat::WString>& values,
                                 plat::WStringView key) = 0;
    virtual bool removeRow(int row) = 0;
    virtual plat::WString getColumnKey(int column) const = 0;
    virtual TableDataHandler* getDataHandler() const = 0;
    virtual bool tryLockWrite() = 0;
    virtual void unlockWrite() = 0;
    virtual bool tryLockRead() = 0;
    virtual void unlockRead() = 0;
    virtual bool swapRows(int rowA, int rowB) = 0;

    // 1 once a decoder installed a fresh page of a paged list; the grid clears it on every
    // key and, while it is set, places its focus after a page change.
    int pageLoaded = 0;
};

// What a decoder installs at once: the parts it sets. Checked as a whole before anything
// is replaced, so a page that fails a check changes nothing.
// The cells of one row an update changed: columns first to last (none when last < first).
struct ChangedCells {
    int first = 0, last = -1;
    bool any() const { return last >= first; }
    void add(int from, int to) {
        if (!any()) {
            first = from;
            last = to;
        } else {
            first = from < first ? from : first;
            last = to > last ? to : last;
        }
    }
};

struct TableUpdate {
    std::optional<std::optional<TableRow>> head;  // outer: set the head; inner: none
    std::optional<TextMatrix> data;
    std::optional<ColourMatrix> colours;
    std::optional<FlagMatrix> flags;
    std::optional<std::vector<int32_t>> columnFlags;
    std::optional<TableRow> columnKeys;
};

class TableModel : public AbstractTableModel {
  public:
    TableModel(TextMatrix data, ColourMatrix colours, std::optional<TableRow> head,
               std::vector<int32_t> columnFlags, TextMatrix cellActions = {});
    TableModel();

    // --- AbstractTableModel ---
    void addTableModelListener(TableModelListener* listener) override;
    void removeTableModelListener(TableModelListener* listener) override;
    int getColumnCount() const override { return columnCount; }
    int getRowCount() const override { return rowCount; }
    bool hasHead() const override { return head.has_value(); }
    plat::WString getColumnName(int column) const override;
    const plat::WString& getValueAt(int column, int row) const override;
    int32_t getCellColor(int column, int row) const override;
    int getCellFlag(int column, int row) const override;
    const TextMatrix* getCellActions() const override;
    const std::vector<int32_t>* getColumnFlags() const override;
    int getColumnFlag(int column) const override;
    bool removeRowsByKey(const std::vector<plat::WString>& values, plat::WStringView key) override;
    bool removeRow(int row) override;
    plat::WString getColumnKey(int column) const override;
    TableDataHandler* getDataHandler() const override { return dataHandler.get(); }
    bool tryLockWrite() override;
    void unlockWrite() override;
    bool tryLockRead() override;
    void unlockRead() override;
    bool swapRows(int rowA, int rowB) override;

    // --- setters: each false (and nothing replaced) when its check fails ---
    bool setHead(std::optional<TableRow> titles, bool notify);
    bool setData(TextMatrix rows, bool notify);
    bool setColors(ColourMatrix matrix, bool notify);
    bool setCellFlags(FlagMatrix matrix, bool notify);
    bool setCellActions(TextMatrix matrix);
    void setColumnFlags(std::vector<int32_t> flags, bool notify);
    void setColumnKeys(TableRow keys);
    // Checks the whole update, then installs it; false and nothing replaced on a failure.
    bool apply(TableUpdate update);
    // New cells and colours for one row the table has.
    struct RowPatch {
        std::size_t row;
        const TableRow* cells;
        const std::vector<int32_t>* colours;
    };
    // An update of some rows in place, for the frequent update of a few rows of a long list
    // without copying the list: the rows take the new cells and colours, and the cell flags
    // mark the cells whose text changed (letter case aside), every other flag cleared, as
    // an update of the whole table with the other rows as they were would. False, and
    // nothing changed, unless every row keeps its shape (the column count, its colours,
    // flags for every row).
    bool patchRows(const std::vector<RowPatch>& patches);
    void fireTableChanged();

    // The model owns the handler that fills it (the grid that owns the model thus owns it).
    void setDataHandler(std::shared_ptr<TableDataHandler> handler);
    const std::shared_ptr<TableDataHandler>& sharedDataHandler() const { return dataHandler; }

    const TextMatrix& rows() const { return data; }
    const ColourMatrix& colourRows() const { return cellColors; }
    const std::optional<TableRow>& headRow() const { return head; }
    const TableRow& keyRow() const { return columnKeys; }

    // What the updates since the write lock was last taken changed: whether the shape did
    // (head, column count, row count, row order), and otherwise, per row, the columns whose
    // texts, colours or flags differ. The grid measures and repaints only those cells.
    bool shapeChanged() const { return shapeChanged_; }
    const std::vector<ChangedCells>& changedCells() const { return rowChanges_; }

  private:
    int headLength() const { return head ? int(head->size()) : 0; }
    template <class Matrix>
    void noteRowChanges(const Matrix& before, const Matrix& after);
    plat::WString check(const TableUpdate& update) const;
    bool applyAndTell(TableUpdate update, bool notify);
    void install(TableUpdate& update);

    std::vector<TableModelListener*> listeners;
    TextMatrix data;
    FlagMatrix cellFlags;
    ColourMatrix cellColors;
    std::optional<TableRow> head;
    TableRow columnKeys;
    TextMatrix cellActions;
    std::vector<int32_t> columnFlags;
    int columnCount = 0;
    int rowCount = 0;
    std::shared_ptr<TableDataHandler> dataHandler;
    int readers = 0;
    int writers = 0;
    bool shapeChanged_ = true;
    std::vector<ChangedCells> rowChanges_;
    std::vector<uint8_t> patchMarks_;  // patchRows' changed cells, kept for their room
};

// The checks of the setters: an empty text when the rows fit the head (of headLength
// titles, 0 for none) and each other, else the reason.
plat::WString checkTableData(const TextMatrix& rows, int headLength);
plat::WString checkTableColours(const ColourMatrix& rows, int headLength);
plat::WString checkTableFlags(const FlagMatrix& rows, int headLength);
// Action rows carry one entry more than the head: the row's own script.
plat::WString checkTableActions(const TextMatrix& rows, int headLength);
