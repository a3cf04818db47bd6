/*
 * Adds items to a screen's content container, attaching each before styling it.
 */
#include "ui/Form.h"

#include "ui/Container.h"

int Form::append(Item* item, Style* itemStyle) {
    if (!item || !content) return -1;
    item->screen = nullptr;
    content->add(item);
    if (itemStyle) item->setStyle(itemStyle);
    if (isShown()) repaint();
    return content->size() - 1;
}
