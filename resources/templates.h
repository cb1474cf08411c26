// The program's resources as data, listed together in g_programResources (resources.cpp).
#pragma once

#include "win16.h"

extern const MENUTEMPLATE kMainMenu;
extern const ICONIMAGE kAppIcon;
extern const DLGTEMPLATE kAboutDialog;
extern const DLGTEMPLATE kChangeDialog;
extern const DLGTEMPLATE kScoreDialog;
extern const DLGTEMPLATE kRecordDialog;
