// Random input for the soak: a seeded source of decisions and the events a restless user
// gives the running program — stylus gestures, keys, commands, screen turns, time passing,
// and answers to whatever dialog or message box is open.
#pragma once

#include <cstdint>
#include <string>

// A seeded source of decisions (splitmix64), the same on every platform.
struct SoakRandom {
  uint64_t state;  // advances with every draw

  uint64_t Next();
  // A number from 0 to n - 1; n > 0.
  int Below(int n);
  // True with the given chance in percent.
  bool Chance(int percent);
};

// The screen sizes the soak turns the screen to: portrait and landscape.
struct ScreenSize {
  int width;
  int height;
};
// A random one of them.
ScreenSize RandomScreenSize(SoakRandom& random);

// Gives one random event to the program and lets it be handled; `what` tells which, for
// the fault report. A dialog or message box that is open gets most of the events.
void GiveRandomEvent(SoakRandom& random, std::string* what);

// Picks the players in the new-game dialog that is open now at random and confirms it;
// false when no dialog is open.
bool AnswerNewGameDialog(SoakRandom& random);

// One step of closing the program: answers an open box Yes (or OK), cancels an open
// dialog, or asks the main window to close (rarely by the Exit command). `what` tells which.
void CloseStep(SoakRandom& random, std::string* what);
