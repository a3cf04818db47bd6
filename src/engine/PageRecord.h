// One shown page: the screen built from a qdml page with the page's attributes, its forms
// and the labels of its menu commands with their action scripts. The history owns records;
// a record owns its screen and forms.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "page/PageContext.h"
#include "platform/Str.h"

class FormDescriptor;
class Screen;

class PageRecord : public PageRecordView {
  public:
    PageRecord();
    ~PageRecord() override;
    PageRecord(const PageRecord&) = delete;
    PageRecord& operator=(const PageRecord&) = delete;

    // Both have the same non-empty cache id (case ignored): the same page for the history.
    bool matchesKey(const PageRecord* other) const;
    // The first form of that name (case ignored); null for an empty name or none.
    FormDescriptor* findForm(plat::WStringView name) const;

    // --- PageRecordView: markup sent for the page's screen and command-menu files ---
    Screen* pageScreen() override;
    std::map<plat::WString, plat::WString>& commandActions() override { return actions; }

    std::map<plat::WString, plat::WString> actions;      // menu command label -> script
    std::unique_ptr<Screen> screen;                      // never shown without one
    std::vector<std::shared_ptr<FormDescriptor>> forms;  // in document order
    plat::WString url;  // "redirect" when given, else the load address
    int cacheFlag = 1;  // 0 for "FALSE" and "UPDATE"
    plat::WString onload, unonload;
    int updateFlag = 0;              // "UPDATE": fetched again whenever the history returns to it
    bool onloadDone = false;         // the onload script ran (once per record)
    plat::WString host, port, path;  // of the load address
    plat::WString pageBase;          // root attribute "pagebase"
    plat::WString cacheId;           // root attribute "cacheid": identity in the history
    // The page this one was opened over when that page was the history's transient one
    // (the host chooser under its speed test): kept here, so that "返" shows it again.
    std::unique_ptr<PageRecord> returnPage;
};
