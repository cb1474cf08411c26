// What WinHelp was asked and what the help viewer shows: the core's own record, which the
// testing library hands to tests as it is.
#pragma once

#include <string>

namespace core {

struct HelpRecord {
    bool open = false;
    std::string document; // the file shown, or empty
    std::string message;  // the viewer's own message when there is no document
    std::string file;     // the help file named by the last call
    int opens = 0;
    int quits = 0;
};

} // namespace core
