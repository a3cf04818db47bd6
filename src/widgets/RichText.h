// The form item that carries an inline flow: it lays its InlineItemContainer out with the
// form's line widths, paints it, passes keys, stylus and focus to it, and lets it scroll
// the form container that holds the item.
#pragma once

#include <memory>

#include "ui/Item.h"

class Container;
class InlineItemContainer;

class RichText : public Item {
  public:
    RichText(const plat::WString& label, Style* style);
    ~RichText() override;

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerDragged(int x, int y) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    int handleCommand(Command* command) override;
    void showNotify() override;
    void hideNotify() override;
    void requestFullInit() override { invalidateAll(); }
    plat::WString dumpText() const override;
    // The focused link's band.
    bool focusedPart(int& y, int& height) const override;
    // A focused link wholly out of the view loses the focus; the item keeps its own.
    void loseFocusOutOfView() override;

    // Deletes the previous content and takes the container (null: none).
    void setContent(InlineItemContainer* container);
    InlineItemContainer* getContent() const { return content.get(); }
    // Every inline box and this item lay out again.
    void invalidateAll();

    // --- the view of the form container around the item, for the flow ---
    // Its visible height; -1 when the item is in no container that scrolls.
    int viewHeight() const;
    // The top of the item's content relative to the top of that view.
    int viewTop() const;
    // Scrolls the view by delta pixels (negative: down), never past the content's ends.
    void scrollViewBy(int delta);
    // Scrolls a band of the item's content (y from its top, h high) into the view.
    void scrollIntoView(int direction, int y, int h);
    // Whether any of a band of the item's content shows in the view (true outside one).
    bool showsBand(int y, int h) const;

  private:
    Container* container() const;

    std::unique_ptr<InlineItemContainer> content;
    StyleRef contentFocusStyle;
};
