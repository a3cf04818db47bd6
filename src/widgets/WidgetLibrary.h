// What the widget library gives the toolkit at start-up.
#pragma once

// Installs the library's widgets that screens make for themselves (the status bar and the
// keypads) with setWidgetFactory; the view calls it before the metrics are computed.
void installWidgetFactory();
