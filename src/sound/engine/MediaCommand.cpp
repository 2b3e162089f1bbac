/*
 * Reads one command in two passes: tokenize splits it into words and remembers which were quoted,
 * then parseMediaCommand matches the words by position and reads the flags left over. Both give
 * nothing at the first thing they do not expect, so a caller never sees a half-filled command. No
 * state is kept between calls.
 */
#include "sound/engine/MediaCommand.h"

#include <QStringList>

namespace sound {

namespace {

struct Token {
    QString text;
    // Kept because text has lost its quotes: it stops a quoted word from passing as a keyword or
    // an alias.
    bool quoted = false;
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Words split at blanks; a quoted word runs to the next quote, which must end
// the word. A quote anywhere else makes the whole command unreadable.
std::optional<std::vector<Token>> tokenize(const QString& s) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (isBlank(s[i])) {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == QLatin1Char('"')) {
            const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) return std::nullopt;
            // Refuses text glued to the closing quote, as in "a.wav"x, which would otherwise be
            // read as two words.
            if (close + 1 < n && !isBlank(s[close + 1])) return std::nullopt;
            t.text = s.mid(i + 1, close - i - 1);
            t.quoted = true;
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(s[i])) {
                if (s[i] == QLatin1Char('"')) return std::nullopt;
                ++i;
            }
            t.text = s.mid(start, i - start);
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

bool is(const Token& t, const char* keyword) {
    return !t.quoted && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isName(const Token& t) {
    return !t.quoted && !t.text.isEmpty();
}

} // namespace

std::optional<MediaCommand> parseMediaCommand(const QString& command) {
    const auto tokens = tokenize(command);
    if (!tokens || tokens->size() < 2) return std::nullopt;
    const std::vector<Token>& t = *tokens;
    MediaCommand c;
    std::size_t next = 0;
    if (is(t[0], "open")) {
        // The count is tested first, so t[1] to t[5] exist: open "a.wav" type waveaudio alias bell
        // gives exactly six words, and flags start at index 6.
        if (t.size() < 6 || !t[1].quoted || t[1].text.isEmpty() || !is(t[2], "type") || !is(t[4], "alias") ||
            !isName(t[5]))
            return std::nullopt;
        if (is(t[3], "waveaudio"))
            c.device = MediaCommand::Device::WaveAudio;
        else if (is(t[3], "sequencer"))
            c.device = MediaCommand::Device::Sequencer;
        else
            return std::nullopt;
        c.verb = MediaCommand::Verb::Open;
        c.path = t[1].text;
        c.alias = t[5].text;
        next = 6;
    } else {
        if (is(t[0], "play"))
            c.verb = MediaCommand::Verb::Play;
        else if (is(t[0], "stop"))
            c.verb = MediaCommand::Verb::Stop;
        else if (is(t[0], "close"))
            c.verb = MediaCommand::Verb::Close;
        else
            return std::nullopt;
        // The second word is the alias whatever it says, so "play wait" names an alias called wait
        // and sets no flag.
        if (!isName(t[1])) return std::nullopt;
        c.alias = t[1].text;
        next = 2;
    }
    // Trailing flags, each at most once: "wait" anywhere, "from 0" for play.
    bool from = false;
    // A repeated flag matches neither branch and is refused: "play bell wait from 0" is read,
    // "play bell wait wait" is not.
    while (next < t.size()) {
        if (is(t[next], "wait") && !c.wait) {
            c.wait = true;
            ++next;
        } else if (c.verb == MediaCommand::Verb::Play && is(t[next], "from") && !from &&
                   next + 1 < t.size() && !t[next + 1].quoted && t[next + 1].text == QLatin1String("0")) {
            // Only the start is a position we play from.
            from = true;
            next += 2;
        } else {
            return std::nullopt;
        }
    }
    return c;
}

} // namespace sound
