// Entries that a mounted archive file holds but cannot give: a block that
// cannot be read whole or does not unpack (the file layer notes it as it
// reads), or bytes that their reader refused (every reader of archive
// entries notes it: parameter files, frame sets, sprite descriptions,
// fonts, layers, scripts, dolls, pictures, sounds). The archive is then damaged, whatever its
// check at start-up found; start-up reads the note to tell the player.
// Entries of the program's own archive (held in memory) and files on disk
// are never noted. Main thread only, as the file layer.
#pragma once

// Notes that name could not be given: kept when a mounted archive file
// holds it (the first one noted stays). 1 when it was noted, else 0.
int vrArchiveNoteUnreadable(const char* name);
// The base name of the first entry noted; "" when none.
const char* vrArchiveFirstUnreadable();
// Forgets the note (a new start-up, tests).
void vrArchiveForgetUnreadable();
