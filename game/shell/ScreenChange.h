// What follows a switch between window and full screen once the display is
// rebuilt: the transparent colour for the new depth, the global and the
// screens' image sets made again where their surfaces died, and the message
// boxes' surfaces made anew. The screen toggle runs it.
#pragma once

// False when a set could not be made again (the debug output says which).
bool RebuildImagesAfterScreenChange();
