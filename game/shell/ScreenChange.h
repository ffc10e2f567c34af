// What follows a switch between window and full screen once the display is
// rebuilt: the transparent colour for the new depth, the global and the
// screens' image sets made again where their surfaces died, and the message
// boxes' surfaces made anew. The screen toggle runs it. Also the display's
// way back after its surfaces were lost.
#pragma once

// False when a set could not be made again (the debug output says which).
bool RebuildImagesAfterScreenChange();

// Installed as the engine's restore handler: the lost buffers restored, the
// global image sets and the boxes' surfaces reloaded, the paused and the
// current screen's images restored, and a redraw posted while the game has
// the focus. A call while one runs returns false at once.
bool RestorationHandler();
