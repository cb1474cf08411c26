// WinHelp's rules that no help viewer owns: which document stands for a help file, and the
// report shown when none is found. The C++ standard library only, so the system side of any
// implementation may call them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// "pelmora.hlp" (or "C:\HELP\pelmora.hlp", "C:pelmora.hlp", "help/pelmora.hlp") gives
// "pelmora.html": only the name after the last '/', '\' or ':' is kept, so the argument never
// names a folder, a drive or a Windows file stream, and never reaches outside the folders
// searched. Empty when no name is left ("", "C:\HELP\", ".", "..").
std::string HelpDocumentName(std::string_view helpFile);

// The help viewer's report of a missing document, in Japanese and English: the document's
// name ("(?)" when there is none) and every folder searched, in order, one a line.
std::string HelpNotFoundMessage(const std::string& documentName,
                                const std::vector<std::string>& foldersSearched);

} // namespace common
