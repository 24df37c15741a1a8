#pragma once

// Brings everything that follows a setting in line with the settings as they
// stand: the collider outlines, the view's fit to the window, the music's
// volume, and the players who take part from the next round on. Every change
// of a setting while the game runs goes through here.
void ApplySettings();
