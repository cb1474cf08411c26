// The shared rules on their own: the copy every text handed back goes through, the 16-bit
// clamp, the lookup of the program's resources, and the help document's name and report.
#include "common/clamp.h"
#include "common/help.h"
#include "common/resources.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kMenu = 1, kDialog = 2, kIcon = 3; // stand-ins for the templates

} // namespace

// A small resource table: a menu and a dialog share the number 1.
const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, &kMenu},
                                       {ResourceType::Dialog, 1, &kDialog},
                                       {ResourceType::Icon, 7, &kIcon}};
const WORD g_programResourceCount = 3;

namespace {

TEST(CopyOut, CopiesWhatFitsCutBetweenCharactersAndTerminates) {
    struct Case {
        const char* what;
        std::string text;
        std::int16_t size;
        std::string copied;
    } const cases[] = {
        {"room to spare", "abc", 8, "abc"},
        {"exactly the room", "abc", 4, "abc"},
        {"one byte short", "abcd", 4, "abc"},
        {"room for the terminator only", "abc", 1, ""},
        {"a character that would be cut goes whole", "a\xE3\x81\x82", 3, "a"},
        {"the character fits", "a\xE3\x81\x82", 5, "a\xE3\x81\x82"},
        {"code page 932 is cut byte for byte", "\x82\xA0\x82\xA2", 4, "\x82\xA0\x82"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(common::CopyOut(c.text, buffer, c.size),
                  static_cast<std::int16_t>(c.copied.size()))
            << c.what;
        EXPECT_EQ(std::string(buffer), c.copied) << c.what;
        EXPECT_EQ(buffer[c.size], '#') << c.what << ": nothing written past the size";
    }
}

TEST(CopyOut, WritesNothingWithoutRoom) {
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(common::CopyOut("abc", buffer, 0), 0);
    EXPECT_EQ(common::CopyOut("abc", buffer, -1), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(common::CopyOut("abc", nullptr, 4), 0);
}

TEST(Clamp16, KeepsSixteenBitValuesAndClampsTheRestToTheNearerEnd) {
    const struct {
        int in;
        std::int16_t out;
    } cases[] = {{0, 0},           {-32768, -32768}, {32767, 32767},
                 {32768, 32767},   {65535, 32767},   {-32769, -32768},
                 {-65536, -32768}, {INT_MAX, 32767}, {INT_MIN, -32768}};
    for (const auto& c : cases) EXPECT_EQ(common::Clamp16(c.in), c.out) << c.in;
}

TEST(FindResource, FindsByKindAndNumber) {
    EXPECT_EQ(common::FindResource(ResourceType::Menu, 1), &kMenu);
    EXPECT_EQ(common::FindResource(ResourceType::Dialog, 1), &kDialog);
    EXPECT_EQ(common::FindResource(ResourceType::Icon, 7), &kIcon);
    EXPECT_EQ(common::FindResource(ResourceType::Icon, 1), nullptr);
    EXPECT_EQ(common::FindResource(ResourceType::Menu, 7), nullptr);
}

// The name is the same whatever system runs the program: a drive or a folder in the argument
// never takes the lookup elsewhere, and never leaves a ':' that Windows reads as a stream.
TEST(HelpDocumentName, KeepsOnlyTheBareNameWithHtmlForItsExtension) {
    const struct {
        const char* helpFile;
        const char* document;
    } cases[] = {
        {"pelmora.hlp", "pelmora.html"},
        {"pelmora", "pelmora.html"},
        {"C:\\WINDOWS\\pelmora.hlp", "pelmora.html"},
        {"C:pelmora.hlp", "pelmora.html"},
        {"help/pelmora.hlp", "pelmora.html"},
        {"../../etc/pelmora.hlp", "pelmora.html"},
        {"pelmora.old.hlp", "pelmora.old.html"},
        {".hlp", ".hlp.html"},
        {"", ""},
        {"C:", ""},
        {"C:\\HELP\\", ""},
        {".", ""},
        {"..", ""},
        {"help/..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::HelpDocumentName(c.helpFile), c.document) << c.helpFile;
}

TEST(HelpNotFoundMessage, NamesTheDocumentAndEveryFolderSearched) {
    EXPECT_EQ(common::HelpNotFoundMessage("pelmora.html", {"/opt/pelmora", "/usr/share/pelmora"}),
              "ヘルプ文書 pelmora.html が見つかりません。\n"
              "The help document pelmora.html was not found.\n\n"
              "探した場所 / Folders searched:\n  /opt/pelmora\n  /usr/share/pelmora");
    EXPECT_EQ(common::HelpNotFoundMessage("", {}),
              "ヘルプ文書 (?) が見つかりません。\nThe help document (?) was not found.\n\n"
              "探した場所 / Folders searched:\n  -");
}

} // namespace
