// The Qt backend when the program's dialog font is not installed: the program says so once on
// standard error and goes on with Qt's default font.
#include "qtbackend.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <string>

const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
const PROGRAMIDENTITY g_programIdentity{"qt_font_test", "qt_font_test", "help",
                                        nullptr,        "qt_font_test", "No Such Family Anywhere"};

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(QtFont, AMissingDialogFontIsReportedOnceAndTheDefaultStandsIn) {
    testing::internal::CaptureStderr();
    // Twice, as a program that ends its application and makes another one would.
    for (int i = 0; i < 2; ++i) {
        backend::Init();
        EXPECT_NE(QApplication::font().family(), QStringLiteral("No Such Family Anywhere"));
        EXPECT_GT(backend::GetMetrics().fontHeight, 0);
        qtbackend::Shutdown();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "\"No Such Family Anywhere\""), 1u) << said;
    EXPECT_EQ(Count(said, "qt_font_test: "), 1u) << said;
}

} // namespace
