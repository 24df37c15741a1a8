#pragma once

// Lets a test enter the main menu or the credits without start-up: registers
// an empty GUI texture under each name they ask for and gives the GuiManager
// a GUI (bound to no window) if it has none. Takes the process's private
// display first (see UsePrivateDisplay), as even an empty texture needs one.
// Call it before the log is captured if the test compares log lines: the
// AssetManager logs when first used.
void PrepareMainMenu();
