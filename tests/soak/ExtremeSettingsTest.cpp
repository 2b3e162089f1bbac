// Every two bytes of a settings file set to the smallest, the largest and the
// all-ones 16-bit value in turn, through a whole start: whatever the file
// holds, the start ends with at most its one settings message, the console
// then sets a route and steps it, the quit writes a whole file, and a file the
// start refused part of is still kept beside it.
#include "Fakes.h"
#include "NamedControls.h"
#include "RouteRows.h"
#include "model/Hy3Format.h"
#include "model/SettingsFile.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(ExtremeSettings, AnyValueAnywhereLeavesAWorkingConsoleAndAWholeFile) {
    TestServices services;
    const QString path = services.dir.filePath(QStringLiteral("MFD-3010.in4"));
    const QString fares = services.dir.filePath(QStringLiteral("fares"));
    ASSERT_TRUE(QDir().mkpath(fares));
    put(fares + QStringLiteral("/3.hy3"), model::Hy3Format::write(makeRoute(4)));
    // The file of a first start with every text empty: each field at a fixed place.
    model::SettingsRecords first;
    {
        windows::Program p;
        p.start();
        p.ini().SaveSettings();
        first = model::decode(contents(path));
    }
    first.seiriken.TicketFixedDate.clear();
    const QByteArray whole = model::encode(first);
    ASSERT_EQ(whole.size(), model::SettingsEmptyTextsBytes);

    for (qsizetype at = 0; at < whole.size(); at += 2) {
        for (const uint16_t value : {uint16_t(0x8000), uint16_t(0x7FFF), uint16_t(0xFFFF)}) {
            SCOPED_TRACE("bytes " + std::to_string(at) + " set to " +
                         QString::number(value, 16).toStdString());
            QByteArray bad = whole;
            bad[at] = static_cast<char>(value & 0xFF);
            bad[at + 1] = static_cast<char>(value >> 8);
            put(path, bad);
            QFile::remove(path + QStringLiteral(".damaged"));
            services.messages.shown.clear();

            windows::Program p;
            p.start();
            ASSERT_LE(services.messages.shown.size(), 1u);
            const bool refused = !services.messages.shown.empty();
            if (refused) {
                EXPECT_TRUE(services.messages.shown[0].text.startsWith(QStringLiteral("エラー Code:")));
            }
            windows::frmCtl& ctl = *p.frmCtl();
            p.optionValues().dataFolder.FareDataFolder = fares;
            services.messages.shown.clear();
            ctl.CommandButton1_Click(10);
            ctl.CommandButton1_Click(3);
            ctl.Command1_Click(1);
            ctl.Command2_Click(1);
            EXPECT_TRUE(services.messages.shown.empty());
            EXPECT_EQ(p.dataIo().CurrentRow, 1);
            EXPECT_EQ(control<elements::ChimeiCtl_DX>(*p.form1(), "ChimeiCtl")->currentText(),
                      QStringLiteral("停留所2"));

            p.ini().SaveSettings();
            EXPECT_TRUE(services.messages.shown.empty());
            const auto saved = model::readSettingsFile(path);
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->trailingBytes, 0);
            if (refused) {
                EXPECT_EQ(contents(path + QStringLiteral(".damaged")), bad);
            }
        }
    }
}
