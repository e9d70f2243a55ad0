// The music library's own globals and calls that its public header leaves
// out, as the library (3.3 series) defines them. The mixer, the sample reader
// and the memory entry points of this module replace the library's own and
// reach the rest of it through these.
#pragma once
#include <mikmod.h>

struct SAMPLOAD;

extern "C" {
// Library state (mdriver): the software voice count, the tempo, the module
// player's tick routine and the caller's hook on mixed output.
extern UBYTE md_softchn;
extern UWORD md_bpm;
extern MikMod_player_t md_player;
extern MikMod_callback_t vc_callback;
// The error handler the library calls after an error (mmerror).
extern MikMod_handler_t _mm_errorhandler;
// The driver's sample calls (mdriver), for the sample reader's queues.
ULONG MD_SampleSpace(int type);
ULONG MD_SampleLength(int type, SAMPLE* sample);
SWORD MD_SampleLoad(SAMPLOAD* load, int type);
void MD_SampleUnload(SWORD handle);
}
