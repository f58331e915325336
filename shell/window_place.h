// The main window where the player left it: its place is kept in the file
// of extra options, and at the next start the window goes back there when
// that is still on a screen (moved onto it where it is only partly),
// otherwise it stays centred on the primary screen.
#pragma once

// Takes the window's place now, when it has one on a screen (a minimised
// window has none, nor has the browser's page), to be written with the
// options; nothing before RestoreWindowPlace.
void RememberWindowPlace();
// After the first fit has centred the window: back to the place kept.
void RestoreWindowPlace();
// A new run: the place is not taken again until it has been restored.
void ForgetWindowPlaceRestored();
