// Pictures drawn straight onto a screen's two buffers: image-set frames
// centred on a point and loose images by their top-left corner go into the
// work buffer (so that they outlast the next restore of the background) and
// the back buffer (so that they show this frame); and the queued display
// objects drawn in between. Depends on the engine's display and image sets.
#pragma once

class CImage;

// The frame of the running game's image set, null (and a debug line) when
// there is none.
CImage* FindScreenFrame(const char* imageSet, int frame);
// False when the frame or both buffers are missing.
bool DrawScreenFrameCentred(const char* imageSet, int frame, int x, int y);
bool DrawScreenImage(CImage* image, int left, int top);
// The object manager's queue into the back and work buffers.
void DrawQueuedObjects();
