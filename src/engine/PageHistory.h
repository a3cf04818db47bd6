// The pages the user can go back and forth through: at most 10, the first always kept.
// A page that may not be cached is shown as the transient page, outside the list. Records
// that leave wait in a drop list of three before they are deleted, so a record whose
// handler is still running (its onload script moving on, say) is not deleted under it; while
// deletes are held (an event or a frame is being handled) the drop list grows instead.
#pragma once

#include <memory>
#include <vector>

class PageRecord;

class PageHistory {
  public:
    static constexpr int kCapacity = 10;
    static constexpr size_t kDropLimit = 3;

    PageHistory();
    ~PageHistory();
    PageHistory(const PageHistory&) = delete;
    PageHistory& operator=(const PageHistory&) = delete;

    // Adds a page after the current one (forward pages go); `keep` false makes it the
    // transient page. The index the page is shown at (0 for the first page).
    int push(std::unique_ptr<PageRecord> record, bool keep);
    // Puts a page in the place of the current one.
    int replace(std::unique_ptr<PageRecord> record, bool keep);
    // Moves `steps` back (negative: forward), stopping at the first page and at the
    // transient page; the page moved to, or the transient page (or null) past the end.
    PageRecord* goTo(int steps);
    // Drops the first listed page with the record's cache id; the current page only when
    // `evenCurrent` or a transient page is shown.
    void remove(const PageRecord* record, bool evenCurrent);
    // Puts a record into the drop list, deleting the oldest beyond three.
    void release(std::unique_ptr<PageRecord> record);
    // Drops every listed page.
    void clear();
    // Deletes every record at once, held or not (the exit path).
    void deleteAll();
    // Hands the transient page over to the caller (null when there is none).
    std::unique_ptr<PageRecord> takeTransient() { return std::move(transient_); }

    // Deletes wait while held (counted); the drop list is trimmed when the last hold ends.
    void holdDeletes();
    void allowDeletes();

    int currentIndex() const { return current_; }
    int count() const { return static_cast<int>(list_.size()); }
    PageRecord* at(int index) const;
    PageRecord* transient() const { return transient_.get(); }
    size_t dropCount() const { return drops_.size(); }
    // Whether the record is still owned here (listed, transient or dropped).
    bool holds(const PageRecord* record) const;

  private:
    std::unique_ptr<PageRecord> takeAt(int index);
    void trimDrops();

    int current_ = -1;
    std::vector<std::unique_ptr<PageRecord>> list_;
    std::vector<std::unique_ptr<PageRecord>> drops_;
    std::unique_ptr<PageRecord> transient_;
    int holds_ = 0;
};

// Holds a history's deletes for its scope.
class PageDeleteHold {
  public:
    explicit PageDeleteHold(PageHistory& history) : history_(history) { history_.holdDeletes(); }
    ~PageDeleteHold() { history_.allowDeletes(); }
    PageDeleteHold(const PageDeleteHold&) = delete;
    PageDeleteHold& operator=(const PageDeleteHold&) = delete;

  private:
    PageHistory& history_;
};
