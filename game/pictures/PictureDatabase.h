// The main picture database "Tavelore.dat" in the data folder, and its
// restore from the complete database that the build embeds in the program
// (resource "PICTURES" of type "PICDB"). Depends on the resources of the
// executable and the data folder.
#pragma once
#include <string>

#include "game/pictures/PictureMgr.h"

// The game's picture database.
extern CPictureMgr g_PictureMgr;

// The database's path: the data folder's "Tavelore.dat".
std::string PictureDatabasePath();

// Writes the built-in database to path (replacing what is there); false when
// the program carries none or the file cannot be written.
bool WriteBuiltInPictureDatabase(const std::string& path);

// Sets picture up as the main database from path. When that file is missing
// or holds no usable picture (or is a pack), a damaged file is kept beside it as
// "<path>.bad", the built-in database is written to path and read again.
// False when even that yields no picture (start-up then fails).
bool OpenPictureDatabase(CPictureMgr& picture, const std::string& path);

// Puts the built-in database in the place of a damaged one at path (kept
// beside it as "<path>.bad") and reads it into picture; false when that
// yields no picture.
bool RestorePictureDatabase(CPictureMgr& picture, const std::string& path);

// Stores the database's table (use counts, downloaded pictures) at shut-down
// and drops it. A database whose deleted pictures take up more room than
// its live ones (and over a megabyte) is compacted on the way.
bool ClosePictureDatabase(CPictureMgr& picture);
