// The switch between window and full screen and what follows it once the
// display is rebuilt: the transparent colour for the new depth, the global
// and the screens' image sets made again where their surfaces died, and the
// message boxes' surfaces made anew.
#pragma once

// False when a set could not be made again (the debug output says which).
bool RebuildImagesAfterScreenChange();

// What the desktop offers a window: one too small or in 256 colours keeps
// the game in full screen.
struct CDesktopMode {
    int m_nHeight = 0;
    bool m_bPalette = false;
};

// Full screen to a window or back, the images rebuilt after it and the
// current screen redrawn. False (nothing switched) while the engine is not
// ready, without a screen, on the logo screens, or when the desktop cannot
// hold a window, which a notice box then explains.
bool ToggleScreen(const CDesktopMode& desktop);
