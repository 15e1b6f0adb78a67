#pragma once

#include <QPicture>

/// The delta schematic, 115 x 76: terminals 1 and 2 at the top, joined by side 3; side 1 from
/// terminal 1 and side 2 from terminal 2 down to the grounded terminal 3. Drawn as vector
/// commands in blue on a transparent background, so it is sharp at any device pixel ratio.
[[nodiscard]] QPicture DeltaSchematic();

/// The Y schematic, 99 x 88: arms 1 and 2 from the top terminals to the centre, arm 3 from the
/// centre down to ground. Drawn like DeltaSchematic.
[[nodiscard]] QPicture YSchematic();
