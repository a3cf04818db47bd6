// The list-of-options protocol of the choice groups: options with a text and a picture,
// and their selection. Choice types: 1 exclusive (radio marks), 2 multiple (check boxes),
// 3 implicit (at most one selected, no marks).
#pragma once

#include <vector>

#include "platform/Dc.h"
#include "ui/Item.h"

class Choice {
  public:
    static constexpr int EXCLUSIVE = 1;
    static constexpr int MULTIPLE = 2;
    static constexpr int IMPLICIT = 3;

    virtual ~Choice() = default;
    virtual int size() const = 0;
    virtual plat::WString getString(int index) const = 0;
    virtual ImagePtr getImage(int index) const = 0;
    virtual int append(const plat::WString& text, ImagePtr image) = 0;
    virtual void insert(int index, const plat::WString& text, ImagePtr image) = 0;
    virtual void deleteOption(int index) = 0;
    virtual void deleteAll() = 0;
    virtual void set(int index, const plat::WString& text, ImagePtr image) = 0;
    virtual bool isSelected(int index) const = 0;
    virtual int getSelectedIndex() const = 0;
    // flags[i] = 1 for each selected option i; the number of ones.
    virtual int getSelectedFlags(std::vector<int>& flags) const = 0;
    virtual void setSelectedIndex(int index, bool selected) = 0;
    virtual void setSelectedFlags(const std::vector<int>& flags) = 0;
    virtual void setFont(int index, plat::FontPtr font) = 0;
    virtual plat::FontPtr getFont(int index) const = 0;
};
