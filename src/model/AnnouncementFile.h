#pragma once
// The announcement file of a route (route number + "tp.csv"): code page 932
// text, one announcement a line, three comma-separated fields: the text
// (in double quotes when it holds a comma), the step flag and the sound flag.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace model {

struct AnnouncementRecord {
    QString Text;
    int16_t StepFlag = 0;  // 1: the announcement also steps the display
    int16_t SoundFlag = 0; // 1..3: the pre-announcement sound 4..6
};

struct AnnouncementParse {
    // One record a line, numbered from 1 at index 0; records after a failure stay empty.
    std::vector<AnnouncementRecord> records;
    // 0 when every line was read; otherwise the number of the record whose
    // reading failed (a flag that is not a 16-bit number, too few fields).
    int failedAt = 0;
};

// The file's announcements, as many as it has lines (a last line without a
// line end counts; an empty file has none). Line ends may be CR LF or LF.
AnnouncementParse parseAnnouncements(const QByteArray& fileBytes);

// The largest announcement file that is read; anything larger is refused unread.
// A route's announcements take a few dozen kilobytes; every line of a file is
// one entry of the list, so a file of a million line ends already makes a list
// of a million (about 32 MB), and larger ones would cost the program its memory.
constexpr qint64 MaxAnnouncementFileBytes = 1024LL * 1024;

} // namespace model
