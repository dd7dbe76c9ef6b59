// The game in progress, kept where it outlasts the process by a host whose process may be
// ended unseen (a browser's page, frozen and discarded by a phone): the program hands it the
// record of the game after each completed move and takes it back at its next start. Where
// the host keeps nothing (the desktop), these do nothing and nothing is kept.
#pragma once

#include <cstddef>
#include <string>

// Whether the host keeps a game in progress across the process's end.
bool HostKeepsGames();

// Keeps the record of the game in progress (bytes at data), replacing the one kept before.
void KeepGame(const void* data, size_t bytes);

// No game is in progress any more: the kept one is dropped.
void DropKeptGame();

// The record the host kept when the program started; false when it kept none.
bool KeptGame(std::string* record);
