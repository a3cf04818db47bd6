/*
 * Builds the groups in the header's declaration order, so context, styles and menus exist before
 * they are passed on, and data before structure, which takes its keyBindings().
 */
#include "page/TagGroups.h"

#include "page/PageBuilder.h"

TagGroups::TagGroups(PageBuilder& builder)
    : context(builder, builder, builder.font),
      styles(context),
      menus(context, styles, builder),
      images(context),
      data(context, images, builder),
      structure(context, styles, menus, builder, data.keyBindings()),
      basics(context, styles, menus, images),
      forms(context, builder),
      inputs(context, styles, menus, builder),
      composites(context, styles),
      tables(context, styles, menus),
      quotes(context, styles),
      charts(context) {
    // Runs after all members exist; an id registered twice would trip the assert in
    // TagHandlers::add().
    styles.registerIn(handlers);
    menus.registerIn(handlers);
    data.registerIn(handlers);
    structure.registerIn(handlers);
    basics.registerIn(handlers);
    forms.registerIn(handlers);
    inputs.registerIn(handlers);
    composites.registerIn(handlers);
    tables.registerIn(handlers);
    quotes.registerIn(handlers);
    charts.registerIn(handlers);
}
