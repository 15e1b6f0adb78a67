#pragma once

#include <QPalette>

/// Qt's own light palette for the Fusion style, the surface that the window's colours are drawn
/// for; unlike QStyle::standardPalette(), it does not follow the desktop's colours.
QPalette LightPalette();
