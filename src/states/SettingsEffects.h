#pragma once

// Brings everything that follows a setting in line with the settings as they
// stand: the collider outlines, the view's fit to the window, the music's
// volume, and the players who take part from the next round on. Every change
// of a setting while the game runs goes through here.
void ApplySettings();

// Fits the views to the window as it is now, for the screen now current
// (the arena in play may be shown unscaled; every other screen fits a small
// window). Entering a screen and every change of a setting go through here.
void FitViewToWindow();
