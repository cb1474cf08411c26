// The module's resource list, through which the platform finds the menu, icon and dialogs.
#include "resource.h"
#include "templates.h"

#include <iterator>

const RESOURCE g_programResources[] = {
    {ResourceType::Menu, IDR_MAINMENU, &kMainMenu},
    {ResourceType::Icon, IDI_APP, &kAppIcon},
    {ResourceType::Dialog, IDD_ABOUT, &kAboutDialog},
    {ResourceType::Dialog, IDD_CHANGE, &kChangeDialog},
    {ResourceType::Dialog, IDD_SCORE, &kScoreDialog},
    {ResourceType::Dialog, IDD_RECORD, &kRecordDialog},
};
const WORD g_programResourceCount = static_cast<WORD>(std::size(g_programResources));
