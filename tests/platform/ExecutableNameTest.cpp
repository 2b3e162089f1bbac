// The model designation, and with it the settings file's name, is the
// executable's whole file name less a known executable suffix.
#include "platform/Services.h"

#include <gtest/gtest.h>

TEST(ExecutableName, EachRenamedCopyKeepsItsWholeName) {
    const struct {
        const char* file;
        const char* base;
    } cases[] = {
        {"MFD-3010", "MFD-3010"},
        {"MFD-3010.v2", "MFD-3010.v2"}, // a copy beside the original: its own settings
        {"MFD-3010.old.v2", "MFD-3010.old.v2"},
        {"MFD-3010.exe", "MFD-3010"},
        {"MFD-3010.EXE", "MFD-3010"},
        {"MFD-3010.AppImage", "MFD-3010"},
        {"MFD-3010.v2.exe", "MFD-3010.v2"},
        {".exe", ".exe"}, // nothing would be left
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::executableBaseName(QString::fromUtf8(c.file)), QString::fromUtf8(c.base))
            << c.file;
}
