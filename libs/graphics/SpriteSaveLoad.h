// Saving and loading whole sprite trees through the save stream: every
// sprite and, depth first, its children, run through the prepare and save
// passes, or the load and resolve passes. A load goes into sprites of the
// same shape as the saved ones (the game makes them, as it knows what it
// saves); links resolve through the sprite manager's unique ids.
#pragma once
#include <vector>

class CSaveStream;
class CSprite;

bool SaveSpriteTree(CSaveStream& stream, const std::vector<CSprite*>& roots);
// False when the stream holds another number of sprites or a record would
// not load; the sprites are then left as they were.
bool LoadSpriteTree(CSaveStream& stream, const std::vector<CSprite*>& roots);
