// Help: the help command starts the platform's help viewer with the game's help file.
#pragma once

// Starts the help viewer with "Tessel Help.htc", without waiting; nothing is reported.
void ShowHelp();
