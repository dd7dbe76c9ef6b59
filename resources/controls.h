// The control numbers of the dialogs that the program's code addresses, the same in the
// program's resources and in every language component (a translation keeps them). The
// resource scripts include this file, so it holds preprocessor lines only.
#pragma once

// Splash (the program's dialog 101): the two texts under the picture.
#define ID_UPPER_TEXT 1019
#define ID_LOWER_TEXT 1020

// New game (dialog 103): each colour's two radio buttons.
#define ID_WHITE_PERSON 1003
#define ID_WHITE_COMPUTER 1004
#define ID_BLACK_PERSON 1005
#define ID_BLACK_COMPUTER 1006

// Settings (dialog 104): three check boxes and the speed group, ID_FAST to ID_SLOW in order.
#define ID_SOUND 1014
#define ID_AUTO_PLAY 1015
#define ID_ANIMATION 1013
#define ID_FAST 1008
#define ID_NORMAL 1009
#define ID_SLOW 1010

// Best list (dialog 125): the headings, and five rows; row k has its time at
// ID_FIRST_TIME + 3k and its name just after.
#define ID_TIME_HEADER 1021
#define ID_NAME_HEADER 1022
#define ID_FIRST_TIME 1002

// Name entry (dialog 126): the name's edit.
#define ID_NAME_EDIT 1019
