// The one way the game rewrites a file that holds the player's data: the new
// contents go to a temporary file in the same folder, are flushed to disk and
// then replace the old file by rename, so a crash or a full disk never leaves
// a half-written file behind. POSIX only; libs/core/SafeWrite.h re-exports it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

bool SafeWriteFile(const std::string& path, const void* data, size_t size);

// Replaces an existing file with a finished temporary file by rename; used by
// writers that build their temporary file themselves (compaction).
bool SafeReplaceFile(const std::string& temporaryPath, const std::string& path);

// Moves a player's file that cannot be read to "<path>.bad" (replacing an
// older one), so that the next write does not destroy what may still be
// saved from it. False when it could not be moved.
bool KeepDamagedFile(const std::string& path);

// Flushes a file that a writer builds itself through to the disk.
bool SafeFlushFile(FILE* file);

// A temporary file name beside path, unique within this process.
std::string SafeTemporaryPath(const std::string& path);

// Removes the temporary files beside path that writers which are no longer
// running left behind when they were killed midway (SafeWriteFile does this
// before each write).
void RemoveStaleTemporaryFiles(const std::string& path);
// The same for every file in the folder: start-up clears what any safe write
// killed midway left there.
void RemoveStaleTemporaryFilesIn(const std::string& folder);

// Fuzz targets only: skips the flushes to disk, which guard against power
// loss rather than bad input and would take most of a fuzzer's time. The
// rename that makes a write whole still happens.
void SetSafeWriteFlushForFuzzing(bool flush);

// Test hook: when set, SafeWriteFile stops after writing the temporary file,
// as if the program died there, and reports failure.
void SetSafeWriteInterruptForTests(bool interrupt);

// Test hook: the next SafeWriteFile calls fail at this step (None clears), as
// a full disk or a failing rename would: opening the temporary file, writing
// it (after half its bytes), flushing it, or putting it in place (which
// SafeReplaceFile, and so every writer, refuses too).
enum class ESafeWriteStep { None, Open, Write, Flush, Rename };
void SetSafeWriteFailureForTests(ESafeWriteStep step);
