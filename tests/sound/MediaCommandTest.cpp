// Reading the media-control commands: the forms the program sends, and
// everything else refused.
#include "sound/engine/MediaCommand.h"

#include <gtest/gtest.h>

using sound::MediaCommand;
using sound::parseMediaCommand;

// Each command is parsed and compared field by field with its row. Keywords match in any letter
// case, while the alias and path come back exactly as written, including spaces and backslashes in
// the path. For play, "wait" and "from 0" may come in either order, and extra spaces between words
// or at the ends are ignored.
TEST(MediaCommand, ReadsTheFormsTheProgramSends) {
    struct Case {
        QString text;
        MediaCommand::Verb verb;
        QString alias;
        QString path;
        MediaCommand::Device device;
        bool wait;
    };
    using V = MediaCommand::Verb;
    using D = MediaCommand::Device;
    const Case cases[] = {
        {QStringLiteral("open \"/tmp/a b/チャイム.wav\" type waveaudio alias MFD-3010S1 wait"), V::Open,
         QStringLiteral("MFD-3010S1"), QStringLiteral("/tmp/a b/チャイム.wav"), D::WaveAudio, true},
        {QStringLiteral("open \"/x/y.mid\" type sequencer alias MFD-3010S3 wait"), V::Open,
         QStringLiteral("MFD-3010S3"), QStringLiteral("/x/y.mid"), D::Sequencer, true},
        {QStringLiteral("OPEN \"c:\\snd\\a.wav\" TYPE WaveAudio ALIAS s1"), V::Open, QStringLiteral("s1"),
         QStringLiteral("c:\\snd\\a.wav"), D::WaveAudio, false},
        {QStringLiteral("play MFD-3010S2 from 0 wait"),
         V::Play,
         QStringLiteral("MFD-3010S2"),
         {},
         D::WaveAudio,
         true},
        {QStringLiteral("play MFD-3010S2 from 0"),
         V::Play,
         QStringLiteral("MFD-3010S2"),
         {},
         D::WaveAudio,
         false},
        {QStringLiteral("play MFD-3010S2 wait from 0"),
         V::Play,
         QStringLiteral("MFD-3010S2"),
         {},
         D::WaveAudio,
         true},
        {QStringLiteral("play A"), V::Play, QStringLiteral("A"), {}, D::WaveAudio, false},
        {QStringLiteral("stop MFD-3010S2"), V::Stop, QStringLiteral("MFD-3010S2"), {}, D::WaveAudio, false},
        {QStringLiteral("close MFD-3010S4"), V::Close, QStringLiteral("MFD-3010S4"), {}, D::WaveAudio, false},
        {QStringLiteral("  close   A  wait "), V::Close, QStringLiteral("A"), {}, D::WaveAudio, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto m = parseMediaCommand(c.text);
        // This has to be fatal, because the lines below dereference the result, which is undefined
        // for an empty optional.
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->verb, c.verb);
        EXPECT_EQ(m->alias, c.alias);
        EXPECT_EQ(m->path, c.path);
        // Only an open names a device. The WaveAudio in the other rows just fills the field and is
        // not compared.
        if (c.verb == V::Open) {
            EXPECT_EQ(m->device, c.device);
        }
        EXPECT_EQ(m->wait, c.wait);
    }
}

// Refusal means an empty optional, not a partly filled command.
TEST(MediaCommand, RefusesAnythingElse) {
    // Most entries are a small step from an accepted form, so each pins one rule. Play starts from
    // 0 or not at all, "from" is not taken by stop, and neither "from 0" nor "wait" may be
    // repeated. In an open, the type must come before the alias, the path must be quoted and not
    // empty, and nothing may follow "wait". An alias may not contain quotes.
    const QString refused[] = {
        QString(),
        QStringLiteral("close"),
        QStringLiteral("pause A"),
        QStringLiteral("close all wait now"),
        QStringLiteral("play A from 5"),
        QStringLiteral("play A from"),
        QStringLiteral("play A from 0 from 0"),
        QStringLiteral("play A wait wait"),
        QStringLiteral("stop A from 0"),
        QStringLiteral("play \"A\""),
        QStringLiteral("open \"/a.wav\" type cdaudio alias A wait"),
        QStringLiteral("open \"/a.wav\" alias A type waveaudio wait"),
        QStringLiteral("open /a.wav type waveaudio alias A wait"),
        QStringLiteral("open \"\" type waveaudio alias A wait"),
        QStringLiteral("open \"/a.wav\" type waveaudio alias A wait extra"),
        QStringLiteral("open \"/a.wav\" type waveaudio alias \"A\" wait"),
        // A quote inside the path cannot end it early or add words.
        QStringLiteral("open \"/x\" type sequencer alias B wait\".wav\" type waveaudio alias A wait"),
        QStringLiteral("open \"/a\"b.wav\" type waveaudio alias A wait"),
        QStringLiteral("open \"/a.wav type waveaudio alias A wait"),
        QStringLiteral("play A\"x"),
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(parseMediaCommand(text).has_value());
    }
}
