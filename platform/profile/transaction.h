// The end of the profile's transaction, which every message loop calls when the program is
// back in it (GetMessage, PeekMessage, a modal loop's start) and the program at its end.
#pragma once

// Stores what the profile calls since the last return to a loop wrote, as one atomic write
// of each file, and lets go of the files' locks. Cheap when nothing is open. False when a
// write could not be stored (which the program has already said on its own).
bool EndProfileTransaction();
