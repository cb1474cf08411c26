// Numbers of the program's resources, menu commands and dialog controls.
#pragma once

#include "win16.h"

// Gives menus, dialog templates, the resource list and the code that reads controls one shared set
// of numbers.
constexpr WORD IDR_MAINMENU = 101;
constexpr WORD IDI_APP = 102;
constexpr WORD IDD_ABOUT = 103;
constexpr WORD IDD_CHANGE = 104;
constexpr WORD IDD_SCORE = 105;
constexpr WORD IDD_RECORD = 106;

constexpr WORD IDM_NEWGAME = 40001;
constexpr WORD IDM_EXIT = 40002;
constexpr WORD IDM_SIZE3 = 40003;
constexpr WORD IDM_SIZE6 = 40004;
constexpr WORD IDM_SIZE9 = 40005;
constexpr WORD IDM_SIZE12 = 40006;
constexpr WORD IDM_SIZE99 = 40007;
constexpr WORD IDM_CHANGE = 40008;
constexpr WORD IDM_HISCORE = 40009;
constexpr WORD IDM_ABOUT = 40010;
constexpr WORD IDM_HOWTO = 40011;

constexpr std::int16_t IDC_WIDTH = 1000;
// Equal to IDC_NAME1 without a clash: the two sit in different dialogs, IDD_CHANGE and IDD_SCORE.
constexpr std::int16_t IDC_HEIGHT = 1001;
constexpr std::int16_t IDC_NAME1 = 1001; // IDC_NAME1 ... IDC_NAME10: 1001 ... 1010
// Rows are reached as IDC_TIME1 + i, i from 0 to 9, so each block of ten must stay consecutive.
constexpr std::int16_t IDC_TIME1 = 1011; // IDC_TIME1 ... IDC_TIME10: 1011 ... 1020
constexpr std::int16_t IDC_RECNAME = 1021;
constexpr std::int16_t IDC_CLEAR = 1022;

inline constexpr const char* kHelpFile = "pelmora.hlp";
