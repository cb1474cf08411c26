// The end of the profile's transaction, which every message loop calls when the program is
// back in it (GetMessage, PeekMessage, a modal loop's start) and the program at its end.
#pragma once

// The program is back in a message loop (GetMessage, PeekMessage, a dialog procedure's return
// to the system's dialog loop) or ends: stores what the profile calls since the last return
// wrote, as one atomic write of each file, and lets go of the files' locks; the next dispatch
// may wait for a lock again. Cheap when nothing is open. False when a write could not be
// stored (which the program has already said on its own).
bool EndProfileTransaction();

// A modal loop starts inside a dispatch (DialogBox): the same store and release, but the
// dispatch goes on, so a lock that it has waited for in vain is not waited for again.
void EndProfileTransactionForModalLoop();
