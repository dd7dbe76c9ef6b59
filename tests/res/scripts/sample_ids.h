// Numbers shared by the sample script and its tests.
#pragma once

#define IDS_NAME 1
#define IDS_SPLASH 2
#define IDS_BLANK 31
#define IDS_UMLAUTS 32
#define IDS_LONG 33
#define IDS_ESCAPES 34
// Numbers come in blocks of 16, so 47 ends the block holding 32 to 47.
#define IDS_LAST_OF_BLOCK 47
#define IDS_BILINGUAL 50
#define IDS_EMPTY 51
// The highest 16-bit number.
#define IDS_HIGH 65535

#define IDM_MAIN 102
#define IDD_NEWGAME 103
#define IDD_NAME 126
#define IDD_SPLASH 101
#define IDB_PALETTE 107
#define IDB_TOPDOWN 108
#define IDB_MONO 109
// It shares 101 with IDD_SPLASH without clashing, since the two have different resource types.
#define IDI_APP 101
#define IDW_BEEP 103

#define CMD_NEW 40001
#define CMD_QUIT 40002
#define CMD_ABOUT 40004
