// The help document's name and the report of a missing one.
#include "common/help.h"

namespace common {

std::string HelpDocumentName(std::string_view helpFile) {
    const std::size_t cut = helpFile.find_last_of("/\\:");
    // With "C:" the cut is 1 and substr(2) starts exactly at the end, which is allowed and gives
    // an empty name.
    std::string name(cut == std::string_view::npos ? helpFile : helpFile.substr(cut + 1));
    // Must come before the extension is cut: ".." would otherwise lose its last dot and come out
    // as "..html".
    if (name.empty() || name == "." || name == "..") return std::string();
    const std::size_t dot = name.rfind('.');
    // A dot at index 0 starts the name, not an extension, so ".hlp" stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".html";
}

std::string HelpNotFoundMessage(const std::string& documentName,
                                const std::vector<std::string>& foldersSearched) {
    const std::string shown = documentName.empty() ? std::string("(?)") : documentName;
    std::string message = "ヘルプ文書 " + shown + " が見つかりません。\nThe help document " +
                          shown + " was not found.\n\n探した場所 / Folders searched:";
    // The newline goes before each folder, so the message ends without one.
    for (const std::string& folder : foldersSearched) message += "\n  " + folder;
    if (foldersSearched.empty()) message += "\n  -";
    return message;
}

} // namespace common
