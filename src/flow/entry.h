// The game's entry point: builds the data and runs the stages in order. Each backend's main
// prepares its platform and calls RunGloomhall.
#pragma once

inline constexpr char16_t kGameTitle[] = u"Gloomhall: Descent";
inline constexpr char kIntroFirstMessage[] = "Marrowcliff presents...";
inline constexpr char kIntroSecondMessage[] = "A game inspired by r/Vaultlore";

// The two messages on the normal console, each alone for 2.5 s, then 1 s of blank console.
void RunIntro();

// Intro, title screen, game. Never returns: ESC ends the process.
[[noreturn]] void RunGloomhall();
