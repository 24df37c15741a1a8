#pragma once

// The names `GameStateManager` knows its states by: what a switch asks for,
// what GetCurrentStateName returns and what the log shows.
namespace Screen {
inline constexpr const char* kPlay = "PlayState";
inline constexpr const char* kMainMenu = "MainMenuState";
inline constexpr const char* kDeath = "DeathState";
inline constexpr const char* kPause = "PauseState";
inline constexpr const char* kCredits = "CreditsState";
inline constexpr const char* kOptions = "OptionsState";
inline constexpr const char* kKeyTest = "KeyTestState";
}  // namespace Screen
