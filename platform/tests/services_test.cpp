// The platform's small services: wsprintf with 16-bit integers and its limit, the counted
// beep, and WinHelp with the help document beside the program or missing.
#include "platform_fixture.h"

#include <functional>
#include <string>

// Checks the platform's formatting, beep and help calls by their results and by the records that
// testing_platform reads back. The wsprintf tests run through Format, which hands over a marked
// buffer and returns both text and length. The Services tests call the API as a program would,
// then compare counters and the help record. A program resource table is required here although no
// test uses one, so the array holds one placeholder entry, C++ having no empty arrays, and the
// count of 0 keeps it out of use.
const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
// The help document beside the program, then in a data folder as an installed tree has it.
const char* const kDataFolders[] = {".", "../share/platform_test", nullptr};
const PROGRAMIDENTITY g_programIdentity{"platform_test", "platform_test", "help",
                                        kDataFolders,    "platform_test", "VL Gothic"};

namespace {

// The '#' filling makes a missing terminator show, as the returned text would then run on into the
// marks. The buffer is larger than 1024 bytes, so a cut at the limit is wsprintf's own doing. The
// returned length goes out through the pointer, to be compared apart from the text.
std::string Format(const std::function<std::int16_t(char*)>& call, std::int16_t* length) {
    char buffer[1100];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    *length = call(buffer);
    return buffer;
}

TEST(Wsprintf, FormatsWithSixteenBitIntegers) {
    struct Case {
        const char* name;
        std::function<std::int16_t(char*)> call;
        std::string expected;
    };
    // Plain integers keep their low 16 bits: 65535 is 0xFFFF, so %d gives -1 and %u gives 65535,
    // while 32768 is 0x8000 and gives -32768. Only the l forms take all 32 bits. Widths and
    // precisions count bytes: each kana takes three, so %.4s has room for one, as a second would
    // need six.
    const Case cases[] = {
        {"negative %d", [](char* b) { return wsprintf(b, "%d", -1); }, "-1"},
        {"%d of 65535 is a 16-bit -1", [](char* b) { return wsprintf(b, "%d", 65535); }, "-1"},
        {"%d of 32768", [](char* b) { return wsprintf(b, "%d", 32768); }, "-32768"},
        {"%i", [](char* b) { return wsprintf(b, "%i", 99); }, "99"},
        {"%u of 65535", [](char* b) { return wsprintf(b, "%u", 65535); }, "65535"},
        {"%u of -1", [](char* b) { return wsprintf(b, "%u", -1); }, "65535"},
        {"%ld past 16 bits", [](char* b) { return wsprintf(b, "%ld", LONG{100000}); }, "100000"},
        {"negative %ld", [](char* b) { return wsprintf(b, "%ld", LONG{-100000}); }, "-100000"},
        {"%lu", [](char* b) { return wsprintf(b, "%lu", DWORD{4000000000u}); }, "4000000000"},
        {"%x and %X", [](char* b) { return wsprintf(b, "%x %X", 0xBEEF, 0xBEEF); }, "beef BEEF"},
        {"%x of -1", [](char* b) { return wsprintf(b, "%x", -1); }, "ffff"},
        {"%#x", [](char* b) { return wsprintf(b, "%#x", 255); }, "0xff"},
        {"%lx", [](char* b) { return wsprintf(b, "%lx", DWORD{0x12345678}); }, "12345678"},
        {"width", [](char* b) { return wsprintf(b, "[%5d]", 42); }, "[   42]"},
        {"left-justified", [](char* b) { return wsprintf(b, "[%-5d]", 42); }, "[42   ]"},
        {"zero padding after the sign", [](char* b) { return wsprintf(b, "[%05d]", -42); },
         "[-0042]"},
        {"%c", [](char* b) { return wsprintf(b, "%c%c", 'o', 'k'); }, "ok"},
        {"%s with UTF-8", [](char* b) { return wsprintf(b, "(%s)", "ペルモラ"); }, "(ペルモラ)"},
        {"%s width counts bytes", [](char* b) { return wsprintf(b, "[%4s]", "ab"); }, "[  ab]"},
        {"%.4s cuts between characters", [](char* b) { return wsprintf(b, "%.4s", "ペルモラ"); },
         "ペ"},
        {"%%", [](char* b) { return wsprintf(b, "100%%"); }, "100%"},
        {"the caption", [](char* b) { return wsprintf(b, "ペルモラ - (%dx%d) %d手", 6, 6, 0); },
         "ペルモラ - (6x6) 0手"},
        {"a caption late in a long game",
         [](char* b) { return wsprintf(b, "ペルモラ - (%dx%d) %d手", 99, 99, 32767); },
         "ペルモラ - (99x99) 32767手"},
        {"a section name", [](char* b) { return wsprintf(b, "%dx%d", 12, 7); }, "12x7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t length;
        std::string got = Format(c.call, &length);
        EXPECT_EQ(got, c.expected);
        // The length is in bytes without the terminator, as size() counts it: the caption "ペルモラ -
        // (6x6) 0手" is 25, since its five Japanese characters take 15 and the rest 10.
        EXPECT_EQ(length, static_cast<std::int16_t>(c.expected.size()));
    }
}

// The limit of 1024 includes the terminator, so 2000 letters come back as 1023.
TEST(Wsprintf, WritesAtMost1024BytesCutBetweenCharacters) {
    std::string ascii(2000, 'a');
    std::int16_t length;
    std::string got = Format([&](char* b) { return wsprintf(b, "%s", ascii.c_str()); }, &length);
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(got, ascii.substr(0, 1023));

    // The leading one-byte letter puts the limit inside a character. After it, 340 kana end at
    // byte 1021 and one more would need 1024, past the 1023 allowed. Without the letter, 341 kana
    // would fill 1023 exactly and no character would be split.
    std::string kana = "a";
    for (int i = 0; i < 400; ++i) kana += "か";
    got = Format([&](char* b) { return wsprintf(b, "%s", kana.c_str()); }, &length);
    EXPECT_EQ(length, 1 + 340 * 3);
    EXPECT_EQ(got, kana.substr(0, 1 + 340 * 3));
}

class Services : public PlatformTest {};

// Windows' WinHelp opens the document in the user's browser and reports a missing one in a
// message box that waits for the user: there is no viewer of the layer's own to read back.
constexpr const char* kHelpInTheBrowser =
    "WinHelp hands the help document to the user's browser and reports a missing one in a "
    "message box: Windows has no help viewer of the platform's own whose record a test reads";

TEST_F(Services, EveryBeepIsCounted) {
    // Comparing with the count taken before keeps the test independent of earlier beeps.
    int before = testing_platform::BeepCount();
    MessageBeep(0);
    MessageBeep(0);
    EXPECT_EQ(testing_platform::BeepCount(), before + 2);
}

TEST_F(Services, WinHelpShowsTheDocumentBesideTheProgramAndQuitClosesIt) {
    SKIP_WHERE_DIFFERENT(kOnWin32, kHelpInTheBrowser);
    HWND hwnd = MakeFrame(DefWindowProc, 0, 0, 60, 40);
    // The program asks for the .hlp name, and the record must show the .html document of the same
    // base name.
    EXPECT_TRUE(WinHelp(hwnd, "pelmora.hlp", HELP_CONTENTS, 0));
    testing_platform::HelpState help = testing_platform::Help();
    EXPECT_TRUE(help.open);
    EXPECT_EQ(help.document, testing_platform::ProgramFolder() + "/pelmora.html");
    EXPECT_EQ(help.message, "");
    EXPECT_EQ(help.opens, 1);
    // Only the file's own name counts, wherever the program says it lies.
    WinHelp(hwnd, "C:\\WINDOWS\\pelmora.hlp", HELP_CONTENTS, 0);
    EXPECT_EQ(testing_platform::Help().document,
              testing_platform::ProgramFolder() + "/pelmora.html");

    EXPECT_TRUE(WinHelp(hwnd, "pelmora.hlp", HELP_QUIT, 0));
    // Help() returns a copy of the record, so it has to be read again after each call that changes
    // it.
    help = testing_platform::Help();
    EXPECT_FALSE(help.open);
    // Both HELP_CONTENTS calls count as opens, the second even though help was already open;
    // HELP_QUIT adds to quits alone.
    EXPECT_EQ(help.opens, 2);
    EXPECT_EQ(help.quits, 1);
}

TEST_F(Services, WinHelpWithoutTheDocumentSaysWhatIsMissing) {
    SKIP_WHERE_DIFFERENT(kOnWin32, kHelpInTheBrowser);
    HWND hwnd = MakeFrame(DefWindowProc, 0, 0, 60, 40);
    WinHelp(hwnd, "../missing.hlp", HELP_CONTENTS, 0);
    testing_platform::HelpState help = testing_platform::Help();
    // A missing document still opens help: the document stays empty and the message takes its
    // place, naming the .html file without the "../" and giving the reason in Japanese and in
    // English.
    EXPECT_TRUE(help.open);
    EXPECT_EQ(help.document, "");
    EXPECT_NE(help.message.find("missing.html"), std::string::npos);
    EXPECT_NE(help.message.find("見つかりません"), std::string::npos);
    EXPECT_NE(help.message.find("not found"), std::string::npos);
    // Every folder searched, in the record's order, as a plain absolute path.
    const std::string folder = testing_platform::ProgramFolder();
    // Cutting the last part of the folder resolves the ".." of the data folder: /build/bin gives
    // /build/share/platform_test.
    const std::string data = folder.substr(0, folder.rfind('/')) + "/share/platform_test";
    // The closing newline makes the whole line match, not just the start of a longer path such as
    // the data folder's.
    const std::size_t beside = help.message.find("\n  " + folder + "\n");
    // This must stop the test on failure, because the next search starts at this position and so
    // proves that the data folder is listed after the program's.
    ASSERT_NE(beside, std::string::npos) << help.message;
    EXPECT_NE(help.message.find("\n  " + data, beside), std::string::npos) << help.message;
}

TEST_F(Services, HelpQuitIsCountedWhetherOrNotHelpWasOpen) {
    SKIP_WHERE_DIFFERENT(kOnWin32, kHelpInTheBrowser);
    HWND hwnd = MakeFrame(DefWindowProc, 0, 0, 60, 40);
    // Quitting succeeds with nothing open, and is counted without adding an open.
    EXPECT_TRUE(WinHelp(hwnd, "pelmora.hlp", HELP_QUIT, 0));
    testing_platform::HelpState help = testing_platform::Help();
    EXPECT_FALSE(help.open);
    EXPECT_EQ(help.opens, 0);
    EXPECT_EQ(help.quits, 1);
}

} // namespace
