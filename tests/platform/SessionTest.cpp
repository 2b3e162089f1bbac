/*
 * Checks how the environment decides whether a window can be opened and which Qt platform is asked
 * for, and that Qt's own button texts can be had in Japanese. The first two functions take the
 * environment as a lookup function, so each case supplies a map and the process's real variables
 * are neither read nor changed by the test. The translation test does work on the real application
 * object and has to undo what it installs.
 */
#include "platform/Session.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <map>

// A variable set to an empty value counts as not set. A platform that needs no display, such as
// offscreen, is enough by itself, while xcb or wayland still needs its display variable.
TEST(Session, AGraphicalSessionIsADisplayAWaylandSocketOrAChosenPlatform) {
    struct Case {
        std::map<std::string, QByteArray> env;
        bool available;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        // Asking for a window system that is not there is no way round it.
        {{{"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
    };
    for (const Case& c : cases) {
        // Gives an empty array for a name that is not in the map, just as qgetenv does for an
        // unset variable.
        auto env = [&c](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? QByteArray() : it->second;
        };
        EXPECT_EQ(platform::graphicalSessionAvailable(env), c.available)
            << (c.env.empty() ? std::string("(none)")
                              : c.env.begin()->first + "=" + c.env.begin()->second.toStdString());
    }
    EXPECT_TRUE(platform::noGraphicalSessionMessage().contains(QStringLiteral("DISPLAY")));
}

// An answer comes only when both displays are set and QT_QPA_PLATFORM is not: Qt tries the names
// in "xcb;wayland" in that order. An empty answer means there is nothing to prefer.
TEST(Session, XIsPreferredWhereBothWindowSystemsAreThereAndTheUsersChoiceWins) {
    struct Case {
        std::map<std::string, QByteArray> env;
        QByteArray chosen;
    } cases[] = {
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb;wayland"},
        {{{"DISPLAY", ":0"}}, ""},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, ""},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}}, ""},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, ""},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto env = [&c](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? QByteArray() : it->second;
        };
        std::string shown;
        for (const auto& [k, v] : c.env)
            shown += k + "=" + v.toStdString() + " ";
        EXPECT_EQ(platform::preferredQtPlatform(env), c.chosen) << shown;
    }
}

TEST(Session, QtsOwnButtonsSpeakJapanese) {
    QTranslator* t = platform::installQtJapaneseTranslations(*qApp);
    ASSERT_NE(t, nullptr) << "qtbase_ja is not installed";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Read while the translator is still installed. It is then removed and deleted, since it acts
    // on the whole application and the last check needs the English text.
    const QString cancel = box.button(QDialogButtonBox::Cancel)->text();
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    // Without the translations the same button is in English.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Cancel"));
}
