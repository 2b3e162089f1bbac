#pragma once
// The route the long runs drive: twelve stops of long names in 7.hy3, one
// announcement a stop in 7tp.csv stepping the display with the four chimes in
// turn, and the options pointing at it and at the sample sounds.
#include "NamedControls.h"
#include "RouteRows.h"
#include "model/Hy3Format.h"
#include "platform/core/Cp932.h"
#include "windows/frmOption.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

inline void writeSoakFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes route 7 with these names in fareDir and returns its rows.
template <size_t N>
std::vector<model::FareRow> writeSoakRoute(const QString& fareDir, const char* const (&names)[N]) {
    constexpr int stops = static_cast<int>(N);
    QDir().mkpath(fareDir);
    auto rows = makeRoute(stops);
    for (int r = 0; r < stops; ++r)
        rows[static_cast<size_t>(r)].Name = QString::fromUtf8(names[r]);
    writeSoakFile(fareDir + QStringLiteral("/7.hy3"), model::Hy3Format::write(rows));
    QByteArray announcements;
    for (int r = 0; r < stops; ++r)
        announcements += platform::Cp932::encode(
            QStringLiteral("次は、%1です。,1,%2\r\n").arg(QString::fromUtf8(names[r])).arg(r % 4));
    writeSoakFile(fareDir + QStringLiteral("/7tp.csv"), announcements);
    return rows;
}

inline void chooseSoakRouteAndSounds(windows::frmOption& o, const QString& fareDir) {
    const QString sounds = QStringLiteral(FIXTURES_DIR "/../../samples/sounds/");
    control<platform::TextBox>(o, "Text2_0")->setText(fareDir);
    control<platform::TextBox>(o, "Text2_1")->setText(fareDir);
    control<platform::DropDownList>(o, "Combo6")->setListIndex(1); // 「次は」 before every stop but the first
    control<platform::TextBox>(o, "txtSelectSound_0")->setText(sounds + QStringLiteral("route-set.wav"));
    control<platform::TextBox>(o, "txtSelectSound_7")->setText(sounds + QStringLiteral("step.wav"));
    control<platform::TextBox>(o, "txtSelectSound_4")->setText(sounds + QStringLiteral("key-click.wav"));
    control<platform::TextBox>(o, "txtSelectSound_5")->setText(sounds + QStringLiteral("step-terminal.wav"));
    control<platform::TextBox>(o, "txtSelectSound_6")->setText(sounds + QStringLiteral("announce.mid"));
}

} // namespace testing_support
