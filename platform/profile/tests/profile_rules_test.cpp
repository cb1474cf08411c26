// The INI rules of the private-profile functions as one table: file bytes and a call, and
// what the call gives or the exact bytes of the file afterwards. Then the same rules on
// files that are huge, binary or have very long lines.
#include "config_folder.h"
#include "win16.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

using ProfileText = ConfigFolder;

// The call a row makes and how its other fields are read. RemoveSection passes null for both key
// and value, and RemoveKey passes null for the value alone, because the write function tells the
// three kinds of edit apart by which pointers are null.
enum class Op { ReadString, ReadInt, Write, RemoveSection, RemoveKey };

// One row of the table: the file before the call, the call itself, and what must come of it. The
// meaning of arg and expect depends on op, so a new row has to fill them to suit the branch of the
// test that handles its op.
struct Case {
    const char* rule;
    std::optional<std::string> file; // nothing: no file
    Op op;
    const char* section;
    const char* key;
    // For ReadInt this text goes through std::stoi, so it must be a number and never null; "-3"
    // gives a default of -3. For ReadString null is allowed and stands for an empty default.
    const char* arg; // the default of a read, the value of a write
    // A read: the text copied, or the signed number. A write: the whole file afterwards
    // (nothing: there is still no file).
    std::optional<std::string> expect;
    // Rows whose names are refused set FALSE and repeat the old file in expect, which shows that a
    // refused write leaves the bytes alone. Removal rows are held to TRUE without looking here.
    BOOL result = TRUE; // of a write
};

// Differs from an empty string, which stands for a file of zero bytes. As an expected result it
// asserts that the call created no file.
const std::optional<std::string> kNoFile;

// Bytes with NUL inside need the s suffix, since a plain literal would end at its first NUL, and
// no octal digit may follow \0 or it joins the escape. Numbers wrap modulo 2^16 and are then taken
// as signed: 70000 - 65536 = 4464, -32769 + 65536 = 32767, and 99999999999999999999 is 10^20 - 1,
// where 10^20 is a multiple of 2^16, which leaves -1.
const Case kCases[] = {
    // Matching names
    {"section and key in other case", "[pelmora]\nWIDTH=9\n", Op::ReadInt, "Pelmora", "Width", "6",
     "9"},
    {"only ASCII letters fold", "[\xC3\x84]\nk=1\n", Op::ReadString, "\xC3\xA4", "k", "none",
     "none"},
    {"blanks around names, = and value", "  [ Pelmora ]  \n\t Width \t=\t 9 x \t\n", Op::ReadString,
     "Pelmora", "Width", "", "9 x"},
    {"blanks around the caller's names", "[Pelmora]\nWidth=9\n", Op::ReadString, " Pelmora\t",
     " Width ", "", "9"},
    {"the first = splits", "[S]\na==b=c\n", Op::ReadString, "S", "a", "", "=b=c"},
    {"a ; after the value is part of it", "[S]\na=1 ; note\n", Op::ReadString, "S", "a", "",
     "1 ; note"},
    {"text after ] of a section line", "[S] ; note\na=1\n", Op::ReadString, "S", "a", "", "1"},
    {"a section line without ]", "[S\na=1\n", Op::ReadString, "S", "a", "", "1"},
    // Quotes
    {"double quotes", "[S]\na=\"  x y \"\n", Op::ReadString, "S", "a", "", "  x y "},
    {"single quotes", "[S]\na= 'x' \n", Op::ReadString, "S", "a", "", "x"},
    {"quotes that do not match", "[S]\na=\"x'\n", Op::ReadString, "S", "a", "", "\"x'"},
    {"an opening quote alone", "[S]\na=\"x\n", Op::ReadString, "S", "a", "", "\"x"},
    {"a single quote character", "[S]\na=\"\n", Op::ReadString, "S", "a", "", "\""},
    {"empty quotes", "[S]\na=\"\"\n", Op::ReadString, "S", "a", "dflt", ""},
    // Lines that are no key
    {"a comment line", "[S]\n;a=1\n", Op::ReadString, "S", "a", "none", "none"},
    {"an indented comment line", "[S]\n \t;a=1\na=2\n", Op::ReadString, "S", "a", "", "2"},
    {"a line without =", "[S]\na\na=2\n", Op::ReadString, "S", "a", "", "2"},
    {"a key before any section", "a=1\n[S]\n", Op::ReadString, "S", "a", "none", "none"},
    {"a key of another section", "[T]\na=1\n[S]\nb=1\n", Op::ReadString, "S", "a", "none", "none"},
    // Duplicates
    {"the first of two keys", "[S]\na=1\na=2\n", Op::ReadString, "S", "a", "", "1"},
    {"the first of two sections", "[S]\na=1\n[s]\na=2\n", Op::ReadString, "S", "a", "", "1"},
    {"a key only in the second section", "[S]\na=1\n[S]\nb=2\n", Op::ReadString, "S", "b", "none",
     "none"},
    // Encodings and line ends
    {"a byte-order mark", "\xEF\xBB\xBF[S]\na=1\n", Op::ReadString, "S", "a", "", "1"},
    {"CRLF", "[S]\r\na=1\r\nb=2\r\n", Op::ReadString, "S", "b", "", "2"},
    {"CR only", "[S]\ra=1\rb=2\r", Op::ReadString, "S", "b", "", "2"},
    {"mixed line ends", "[S]\na=1\r\nb=2\rc=3", Op::ReadString, "S", "c", "", "3"},
    {"LF CR is two line ends", "[S]\n\rb=2\n\r", Op::ReadString, "S", "b", "", "2"},
    {"NUL bytes", "[S]\n\0a=1\na=x\0y\nb=2\n"s, Op::ReadString, "S", "a", "", "x\0y"s},
    {"NUL bytes before the key", "[S]\nz=\0\0\0\nb=2\n"s, Op::ReadString, "S", "b", "", "2"},
    // Defaults
    {"no file", kNoFile, Op::ReadString, "S", "a", "dflt", "dflt"},
    {"an empty file", "", Op::ReadString, "S", "a", "dflt", "dflt"},
    {"an empty value is a value", "[S]\na=\n", Op::ReadString, "S", "a", "dflt", ""},
    {"a null default", kNoFile, Op::ReadString, "S", "a", nullptr, ""},
    {"a null section", "[S]\na=1\n", Op::ReadString, nullptr, "a", "dflt", "dflt"},
    {"a null key", "[S]\na=1\n", Op::ReadString, "S", nullptr, "dflt", "dflt"},
    // Numbers
    {"digits then other bytes", "[S]\na=42abc\n", Op::ReadInt, "S", "a", "7", "42"},
    {"no digits", "[S]\na=abc\n", Op::ReadInt, "S", "a", "7", "0"},
    {"a sign alone", "[S]\na=-\n", Op::ReadInt, "S", "a", "7", "0"},
    {"a sign then a blank", "[S]\na=- 5\n", Op::ReadInt, "S", "a", "7", "0"},
    {"minus", "[S]\na= -7\n", Op::ReadInt, "S", "a", "7", "-7"},
    {"plus", "[S]\na=+5\n", Op::ReadInt, "S", "a", "7", "5"},
    {"quoted digits", "[S]\na=\" 12\"\n", Op::ReadInt, "S", "a", "7", "12"},
    {"an empty value gives the default", "[S]\na=\n", Op::ReadInt, "S", "a", "7", "7"},
    {"blanks only give the default", "[S]\na=  \t\n", Op::ReadInt, "S", "a", "7", "7"},
    {"a missing key gives the default", "[S]\n", Op::ReadInt, "S", "a", "-3", "-3"},
    {"the largest", "[S]\na=32767\n", Op::ReadInt, "S", "a", "7", "32767"},
    {"the smallest", "[S]\na=-32768\n", Op::ReadInt, "S", "a", "7", "-32768"},
    {"one past the largest", "[S]\na=32768\n", Op::ReadInt, "S", "a", "7", "-32768"},
    {"one below the smallest", "[S]\na=-32769\n", Op::ReadInt, "S", "a", "7", "32767"},
    {"2^16 - 1", "[S]\na=65535\n", Op::ReadInt, "S", "a", "7", "-1"},
    {"2^16", "[S]\na=65536\n", Op::ReadInt, "S", "a", "7", "0"},
    {"past 2^16", "[S]\na=70000\n", Op::ReadInt, "S", "a", "7", "4464"},
    {"far past 2^64", "[S]\na=99999999999999999999\n", Op::ReadInt, "S", "a", "7", "-1"},
    {"leading zeros", "[S]\na=-00012\n", Op::ReadInt, "S", "a", "7", "-12"},

    // Writes into a key that is there: only its value's bytes change
    {"in place, keeping spelling, blanks and CRLF", "[pelmora]\r\n  WIDTH = 9  \r\n;c\r\n",
     Op::Write, "Pelmora", "Width", "12", "[pelmora]\r\n  WIDTH = 12  \r\n;c\r\n"},
    {"in place, CR only", "[S]\ra=1\rb=2\r", Op::Write, "S", "a", "15", "[S]\ra=15\rb=2\r"},
    {"in place, no line end at the end", "[S]\na=1", Op::Write, "S", "a", "2", "[S]\na=2"},
    {"in place, an empty old value", "[S]\na=  \n", Op::Write, "S", "a", "5", "[S]\na=  5\n"},
    {"in place, quotes go", "[S]\na=\"x\"\n", Op::Write, "S", "a", "y", "[S]\na=y\n"},
    {"the first of two keys", "[S]\na=1\na=2\n", Op::Write, "S", "a", "3", "[S]\na=3\na=2\n"},
    {"the first of two sections", "[S]\na=1\n[S]\na=2\n", Op::Write, "S", "a", "3",
     "[S]\na=3\n[S]\na=2\n"},
    {"an empty value stays a key", "[S]\na=1\n", Op::Write, "S", "a", "", "[S]\na=\n"},
    {"the same value again", "[S]\r\na = 6\r\n", Op::Write, "S", "a", "6", "[S]\r\na = 6\r\n"},
    {"NUL bytes kept", "[S]\n\0x\nA=1\n\0"s, Op::Write, "s", "a", "2", "[S]\n\0x\nA=2\n\0"s},
    {"byte-order mark kept", "\xEF\xBB\xBF[S]\na=1\n", Op::Write, "S", "a", "2",
     "\xEF\xBB\xBF[S]\na=2\n"},
    // New keys and sections
    {"a new file", kNoFile, Op::Write, "S", "a", "1", "[S]\na=1\n"},
    {"an empty file", "", Op::Write, "S", "a", "1", "[S]\na=1\n"},
    {"a file of a byte-order mark", "\xEF\xBB\xBF", Op::Write, "S", "a", "1",
     "\xEF\xBB\xBF[S]\na=1\n"},
    {"a new key after the section's last key line", "[S]\na=1\n; c\nno key\n\n[T]\nb=2\n",
     Op::Write, "S", "c", "3", "[S]\na=1\nc=3\n; c\nno key\n\n[T]\nb=2\n"},
    {"a new key in a section without keys", "[S]\n; c\n[T]\n", Op::Write, "S", "a", "1",
     "[S]\na=1\n; c\n[T]\n"},
    {"a new key after a header ending the file", "[S]", Op::Write, "S", "a", "1", "[S]\na=1\n"},
    {"a new key after a last line without line end", "[S]\na=1", Op::Write, "S", "b", "2",
     "[S]\na=1\nb=2\n"},
    {"a new key with the file's line end", "[S]\r\na=1\r\n[T]\n", Op::Write, "S", "b", "2",
     "[S]\r\na=1\r\nb=2\r\n[T]\n"},
    {"a new key in the first of two sections", "[S]\n[S]\nb=2\n", Op::Write, "S", "b", "3",
     "[S]\nb=3\n[S]\nb=2\n"},
    {"a new section at the end", "; head\n[S]\na=1\n", Op::Write, "T", "b", "2",
     "; head\n[S]\na=1\n[T]\nb=2\n"},
    {"a new section after a last line without line end", "[S]\na=1", Op::Write, "T", "b", "2",
     "[S]\na=1\n[T]\nb=2\n"},
    {"a new section with CR line ends", "[S]\ra=1\r", Op::Write, "T", "b", "2",
     "[S]\ra=1\r[T]\rb=2\r"},
    // Mended input
    {"line breaks in a value become spaces", "[S]\na=1\n", Op::Write, "S", "a", "x\r\ny\nz\r",
     "[S]\na=\"x  y z \"\n"}, // and the space at the end is kept in quotes
    {"a line break inside a value", "[S]\na=1\n", Op::Write, "S", "a", "x\ny", "[S]\na=x y\n"},
    {"line breaks in names become spaces", kNoFile, Op::Write, "S\nT", "k\r1", "v",
     "[S T]\nk 1=v\n"},
    {"names are written without their blanks", kNoFile, Op::Write, " S ", "\tk ", "v",
     "[S]\nk=v\n"},
    {"a section name with ]", "[S]\n", Op::Write, "S]x", "a", "1", "[S]\n", FALSE},
    {"a key name with =", "[S]\n", Op::Write, "S", "a=b", "1", "[S]\n", FALSE},
    {"a key name read as a section line", "[S]\n", Op::Write, "S", "[T]", "1", "[S]\n", FALSE},
    {"a key name read as a comment", "[S]\n", Op::Write, "S", ";a", "1", "[S]\n", FALSE},
    {"a null section", "[S]\n", Op::Write, nullptr, "a", "1", "[S]\n", FALSE},
    {"a null section and no file", kNoFile, Op::Write, nullptr, "a", "1", kNoFile, FALSE},

    // Removing a section takes all its lines and leaves every other byte
    {"a section in the middle", "; head\r\n[A]\r\na=1\r\n[S]\r\nb=2\r\n; in S\r\n[B]\r\nc=3",
     Op::RemoveSection, "s", nullptr, nullptr, "; head\r\n[A]\r\na=1\r\n[B]\r\nc=3"},
    {"the last section", "[A]\na=1\n[S]\nb=2", Op::RemoveSection, "S", nullptr, nullptr,
     "[A]\na=1\n"},
    {"every section of that name", "[S]\na=1\n[A]\nx=1\n[s]\nb=2\n", Op::RemoveSection, "S",
     nullptr, nullptr, "[A]\nx=1\n"},
    {"the first section, byte-order mark kept", "\xEF\xBB\xBF[S]\na=1\n[A]\n", Op::RemoveSection,
     "S", nullptr, nullptr, "\xEF\xBB\xBF[A]\n"},
    {"a missing section", "[A]\na=1\n", Op::RemoveSection, "S", nullptr, nullptr, "[A]\na=1\n"},
    {"no file stays no file", kNoFile, Op::RemoveSection, "S", nullptr, nullptr, kNoFile},
    // A null value removes the key's line
    {"removing a key", "[S]\na=1\r\nb=2\r\n", Op::RemoveKey, "S", "A", nullptr, "[S]\nb=2\r\n"},
    {"removing a missing key", "[S]\na=1\n", Op::RemoveKey, "S", "b", nullptr, "[S]\na=1\n"},
};

// The fixture supplies the test base class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second copy of that base.
class ProfileRules : public ConfigFolder, public ::testing::WithParamInterface<Case> {};

// Sets up the row's file, makes one call, then compares the result and the file's bytes. The calls
// name the file without a '/', so they go through the path lookup in the configuration folder,
// while the checks reach the same file through Ini().
TEST_P(ProfileRules, Case) {
    const Case& c = GetParam();
    // A row without a file writes nothing here, so the call meets a missing file; a row with ""
    // does create one, of zero bytes.
    if (c.file) WriteBytes(Ini(), *c.file);
    switch (c.op) {
    case Op::ReadString: {
        // Text expected by a ReadString row has to be shorter than 256 bytes, or the read would
        // cut it. Cutting is tested on its own in StringReadsFitTheBuffer.
        char buffer[256];
        std::int16_t n =
            GetPrivateProfileString(c.section, c.key, c.arg, buffer, sizeof buffer, "pelmora.ini");
        // Ends the test here if a read row gives no expected text, before the lines below
        // dereference it.
        ASSERT_TRUE(c.expect);
        EXPECT_EQ(n, static_cast<std::int16_t>(c.expect->size()));
        // Built from the returned count and not from the terminator, so that a value with a NUL
        // inside is compared whole: "x\0y" must come back with a count of 3.
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), *c.expect);
        EXPECT_EQ(buffer[n], '\0');
        break;
    }
    case Op::ReadInt: {
        // The result is taken as a signed 16-bit number, so a stored 65535 compares as "-1". The
        // default is narrowed the same way and should lie between -32768 and 32767.
        auto n = static_cast<std::int16_t>(GetPrivateProfileInt(
            c.section, c.key, static_cast<std::int16_t>(std::stoi(c.arg)), "pelmora.ini"));
        EXPECT_EQ(std::to_string(n), *c.expect);
        break;
    }
    case Op::Write:
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.arg, "pelmora.ini"), c.result);
        // Both sides are optionals: a missing file equals a missing file but not an empty one.
        // This also runs for refused writes, so a row with FALSE checks the untouched file too.
        EXPECT_EQ(ReadBytes(Ini()), c.expect);
        break;
    case Op::RemoveSection:
        // Removal counts as success even when there is nothing to remove: the rows with a missing
        // section and with no file expect TRUE as well, and the latter expects that no file
        // appears.
        EXPECT_EQ(WritePrivateProfileString(c.section, nullptr, nullptr, "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), c.expect);
        break;
    case Op::RemoveKey:
        // The key's line goes together with its own line end, whatever the other lines use:
        // "[S]\na=1\r\nb=2\r\n" becomes "[S]\nb=2\r\n".
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, nullptr, "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), c.expect);
        break;
    }
    // Writes have compared the file already. For a read the file must equal what the row set up,
    // and where there was none, the read must not have made one.
    if (c.op == Op::ReadString || c.op == Op::ReadInt) {
        EXPECT_EQ(ReadBytes(Ini()), c.file) << "a read changed the file";
    }
}

// Google Test accepts only ASCII letters, digits and underscores in these names and wants them
// unique. Other characters become '_', and the index in front keeps apart rows that share a rule
// text, such as the two named "a null section". The first row becomes
// "0_section_and_key_in_other_case".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.rule; *p != '\0'; ++p) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char above
        // 0x7F can be.
        unsigned char ch = static_cast<unsigned char>(*p);
        name += std::isalnum(ch) ? static_cast<char>(ch) : '_';
    }
    return std::to_string(info.index) + "_" + name;
}

// Makes one test out of each row. A row inserted in the middle shifts the index, and so the name,
// of the rows after it, which matters to anyone who filters tests by name.
INSTANTIATE_TEST_SUITE_P(Table, ProfileRules, ::testing::ValuesIn(kCases), CaseName);

// How much of a value or default a buffer of each size receives, and the count returned.
TEST_F(ProfileText, StringReadsFitTheBuffer) {
    // Three kinds of text to cut: v is plain ASCII, u holds a two-byte UTF-8 character between two
    // letters, and j starts with 0x83, which cannot begin a UTF-8 character, so its text is not
    // valid UTF-8.
    WriteBytes(Ini(), "[S]\nv=abcdef\nu=a\xC3\xA9z\nj=\x83\x65\x83\x58\n");
    // The size counts the terminator, so size 6 leaves room for five bytes of "abcdef". For u,
    // size 3 has room for 'a' and the first byte of the next character; that half is dropped and
    // the count is 1. Size 4 holds both bytes of it.
    struct Fit {
        const char* key;
        std::int16_t size;
        std::string expect;
    } fits[] = {
        {"v", 1, ""},
        {"v", 2, "a"},
        {"v", 6, "abcde"},
        {"v", 7, "abcdef"},
        {"v", 256, "abcdef"},
        {"missing", 3, "dx"}, // the default is cut the same way
        {"u", 3, "a"},        // a UTF-8 character is never split
        {"u", 4, "a\xC3\xA9"},
        {"j", 4, "\x83\x65\x83"}, // text that is not UTF-8 is cut byte for byte
    };
    for (const Fit& f : fits) {
        // Larger than the largest size in the table, 256, so that the byte just past the stated
        // size exists and can be checked for the '#' it was filled with.
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        std::int16_t n = GetPrivateProfileString("S", f.key, "dxyz", buffer, f.size, "pelmora.ini");
        // The count is that of the bytes copied, without the terminator, and not the length of the
        // stored value: v read with size 6 returns 5, not 6.
        EXPECT_EQ(n, static_cast<std::int16_t>(f.expect.size())) << f.key << " " << f.size;
        EXPECT_EQ(std::string(buffer), f.expect) << f.key << " " << f.size;
        EXPECT_EQ(buffer[f.size], '#') << "wrote past the buffer";
    }
    // With no room even for a terminator the call returns 0 and must leave the buffer as it was,
    // so a caller cannot count on finding an empty string there.
    for (std::int16_t size : {std::int16_t{0}, std::int16_t{-5}}) {
        char buffer[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(GetPrivateProfileString("S", "v", "d", buffer, size, "pelmora.ini"), 0);
        EXPECT_EQ(buffer[0], '#') << "size " << size;
    }
}

// A value that reading would change (blanks at either end dropped, a pair of matching quotes
// taken off) is stored in one more pair of double quotes and reads back byte for byte; every
// other value is stored exactly as given. Writing the value read back changes nothing.
TEST_F(ProfileText, ValuesReadBackAsWritten) {
    // Reading takes off one pair of quotes at most, and the blanks inside that pair stay. So "Q"
    // with its own quotes is stored as ""Q"" and loses just the outer pair, while a lone quote
    // character or two different ones form no pair and need no wrapping.
    struct Stored {
        std::string value;
        std::string line; // the key's line in the file
    } cases[] = {
        {"  spaced  ", "a=\"  spaced  \""},
        {" lead", "a=\" lead\""},
        {"trail\t", "a=\"trail\t\""},
        {" ", "a=\" \""},
        {"\"Q\"", "a=\"\"Q\"\""},
        {"'Q'", "a=\"'Q'\""},
        {"\"\"", "a=\"\"\"\""},
        {"''", "a=\"''\""},
        {"\"\"Q\"\"", "a=\"\"\"Q\"\"\""},
        {" \"Q\" ", "a=\" \"Q\" \""},
        // As given
        {"", "a="},
        {"Ann", "a=Ann"},
        {"a  b", "a=a  b"},
        {"\"", "a=\""},
        {"'", "a='"},
        {"\"Q", "a=\"Q"},
        {"Q\"", "a=Q\""},
        {"\"Q'", "a=\"Q'"},
        {"; x", "a=; x"},
        {"=", "a=="},
        {"\xE3\x83\x9A\xE3\x83\xAB", "a=\xE3\x83\x9A\xE3\x83\xAB"},
        {"\x83\x79\x83\x8B", "a=\x83\x79\x83\x8B"},
    };
    for (const Stored& c : cases) {
        // Starts without a file, so that the write creates the section and the key anew; otherwise
        // it would edit the line left by the value before. On the first pass there may be nothing
        // to remove, which std::filesystem::remove reports without throwing.
        std::filesystem::remove(Ini());
        ASSERT_EQ(WritePrivateProfileString("S", "a", c.value.c_str(), "pelmora.ini"), TRUE);
        const std::string file = "[S]\n" + c.line + "\n";
        EXPECT_EQ(ReadBytes(Ini()), file) << "[" << c.value << "]";
        char buffer[256];
        // The default matches no value in the table, so a key that is lost shows up as a mismatch,
        // even for the row whose value is empty.
        GetPrivateProfileString("S", "a", "<none>", buffer, sizeof buffer, "pelmora.ini");
        EXPECT_EQ(std::string(buffer), c.value);
        // Writes back what was just read. If quoting were applied to the stored form instead of
        // the value, a further pair would pile up with each round of reading and saving, and the
        // file would differ here.
        ASSERT_EQ(WritePrivateProfileString("S", "a", buffer, "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), file) << "[" << c.value << "] written again";
    }
}

// A file of several MiB with each kind of line end: the key in its last section is found,
// and a write there keeps every byte before it.
TEST_F(ProfileText, HugeFile) {
    // Declared as std::string and not left as a character pointer, so that the literals below can
    // be joined to it and its size can be taken.
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        std::string file;
        // Adds sections named 0x0, 1x1, 2x2 and so on until the text reaches 6 MiB. With 20 keys
        // and somewhat under 600 bytes in most of them, that makes some ten thousand sections to
        // pass before the last one.
        for (int s = 0; file.size() < 6 * 1024 * 1024; ++s) {
            file += "[" + std::to_string(s) + "x" + std::to_string(s) + "]" + eol;
            for (int n = 0; n < 10; ++n) {
                file += "Time" + std::to_string(n) + "=" + std::to_string(100 + n) + eol;
                file += "Name" + std::to_string(n) + "=" + std::string(40, 'a' + n) + eol;
            }
        }
        // Must stay the final lines of the file: the expected text after the write is worked out
        // by cutting this value and its line end off the end.
        file += "[Last]" + eol + "Key=tail" + eol;
        WriteBytes(Ini(), file);
        char buffer[256];
        EXPECT_EQ(GetPrivateProfileString("last", "key", "", buffer, 256, "pelmora.ini"), 4);
        EXPECT_STREQ(buffer, "tail");
        // Every section has the same keys, so this finds Time9 = 100 + 9 in an early section,
        // while the read above had to go through the whole file.
        EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("7x7", "Time9", 0, "pelmora.ini")),
                  109);

        ASSERT_EQ(WritePrivateProfileString("Last", "Key", "new", "pelmora.ini"), TRUE);
        // The 4 is the length of "tail". Everything before the old value stays, then come the new
        // value and the same line end.
        std::string expect = file.substr(0, file.size() - 4 - eol.size()) + "new" + eol;
        EXPECT_EQ(ReadBytes(Ini()), expect);
        // Works on the file as the write above left it. 0x0 is the first section, so what remains
        // must begin exactly at the header of 1x1.
        ASSERT_EQ(WritePrivateProfileString("0x0", nullptr, nullptr, "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), expect.substr(expect.find("[1x1]")));
    }
}

// Lines of 100,000 bytes: a value, a comment, a section name and a key name.
TEST_F(ProfileText, LongLines) {
    const std::string digits(100000, '7');
    const std::string longName(100000, 'n');
    // The order matters for the write at the end: the long key is the last key line of S, and the
    // long section follows it.
    const std::string file = "[S]\n;" + std::string(100000, 'c') + "\nv=" + digits + "\n" +
                             longName + "=x\n[" + longName + "]\nk=2\n";
    WriteBytes(Ini(), file);
    char buffer[256];
    // The value is cut to 255 bytes plus the terminator. The integer read below is not bound by
    // any such buffer and takes in all 100,000 digits.
    EXPECT_EQ(GetPrivateProfileString("S", "v", "", buffer, 256, "pelmora.ini"), 255);
    EXPECT_EQ(std::string(buffer), digits.substr(0, 255));
    // 7...7 (100,000 digits) modulo 2^16
    unsigned low = 0;
    // Reducing after each digit gives the same remainder as reducing the whole number, and keeps
    // the running value small. After five sevens 77777 becomes 12241, and the next digit gives
    // 122417, which becomes 56881.
    for (char d : digits) low = (low * 10 + static_cast<unsigned>(d - '0')) % 65536;
    // Compared as an unsigned number from 0 to 65535, unlike in the table test, which first casts
    // the result to signed.
    EXPECT_EQ(GetPrivateProfileInt("S", "v", 0, "pelmora.ini"), low);
    // Names are matched over their full length, though they are far longer than the buffer, which
    // limits the value alone: here "x", with a count of 1.
    EXPECT_EQ(GetPrivateProfileString("S", longName.c_str(), "", buffer, 256, "pelmora.ini"), 1);
    EXPECT_EQ(GetPrivateProfileInt(longName.c_str(), "k", 0, "pelmora.ini"), 2);

    ASSERT_EQ(WritePrivateProfileString("S", "w", digits.c_str(), "pelmora.ini"), TRUE);
    // The new key lands after the long key, the last key line of S, and before the next header.
    // Its value is written in full, since the 256-byte limit belongs to the reader's buffer.
    EXPECT_EQ(ReadBytes(Ini()), "[S]\n;" + std::string(100000, 'c') + "\nv=" + digits + "\n" +
                                    longName + "=x\nw=" + digits + "\n[" + longName + "]\nk=2\n");
}

// Random bytes: no key is found that is not there, and a write adds its section at the end
// while every byte before stays.
TEST_F(ProfileText, BinaryFile) {
    // A fixed seed: the standard defines the sequence of mt19937, so a failing round comes back
    // with the same bytes on the next run.
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        std::string file(1 << 16, '\0');
        // Odd rounds use all byte values. Even rounds keep to 0 to 15, which makes NUL, tab, LF
        // and CR very frequent and leaves no '[' at all, so those files have no section before the
        // write.
        for (char& c : file) c = static_cast<char>(random() & (round % 2 ? 0xFF : 0x0F));
        file += "\n"; // the new section starts on a line of its own
        WriteBytes(Ini(), file);
        EXPECT_EQ(GetPrivateProfileInt("Pelmora-test", "Width", 6, "pelmora.ini"), 6);
        char buffer[256];
        // Whatever this finds depends on the random bytes, so no result is checked; the call just
        // has to get through such data with control characters as names.
        GetPrivateProfileString("\x01", "\x02", "", buffer, 256, "pelmora.ini");

        ASSERT_EQ(WritePrivateProfileString("Pelmora-test", "Width", "9", "pelmora.ini"), TRUE);
        std::optional<std::string> after = ReadBytes(Ini());
        ASSERT_TRUE(after);
        // Compares the old bytes alone. That the section was really added after them is shown by
        // the next read, which must give 9 and not the default 6.
        EXPECT_EQ(after->substr(0, file.size()), file);
        EXPECT_EQ(GetPrivateProfileInt("Pelmora-test", "Width", 6, "pelmora.ini"), 9);
    }
}

} // namespace
