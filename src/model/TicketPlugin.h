#pragma once
// A ticket plugin (*.4SP): a plain-text description of one kind of numbered
// ticket (整理券). It is data only: the host reads it, checks every line and
// draws the ticket itself, so a plugin from anywhere can be opened safely.
// docs/ticket-plugin.md describes the format for the people who write one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace model {

// What the host tells about a plugin: fourteen 32-bit fields in this order.
struct PluginInfo {
    int32_t FormatVersion = 0; // not read by the program
    int32_t PreviewWidth = 0;
    int32_t PreviewHeight = 0;
    int32_t PrintsDate = 0;
    int32_t PrintsTime = 0;
    int32_t PrintsRoute = 0;
    int32_t PrintsStopName = 0;
    int32_t PrintsBarcode = 0;
    int32_t BarcodeCount = 0;
    int32_t RouteMax = 0;
    int32_t BarcodeScheme = 0; // 1 serial, 2 route number plus direction flag
    int32_t StopFrom = 0;
    int32_t StopTo = 0;
    int32_t CompanyCount = 0;
};
static_assert(sizeof(PluginInfo) == 56, "fourteen 32-bit fields, no padding");

inline constexpr int32_t SerialScheme = 1;
inline constexpr int32_t RouteScheme = 2;

// Limits that keep a hostile or broken file from costing much memory or time.
namespace limits {
inline constexpr qint64 FileBytes = 64 * 1024;
inline constexpr int LineChars = 1000;
inline constexpr int Lines = 4000;
inline constexpr int MinTicketSide = 16;
inline constexpr int MaxTicketWidth = 600;
inline constexpr int MaxTicketHeight = 400;
inline constexpr int TextItems = 64;
inline constexpr int BoxItems = 64;
inline constexpr int BarcodeItems = 8;
inline constexpr int ContentChars = 200;
inline constexpr int FaceChars = 64;
inline constexpr int MinTextSize = 4;
inline constexpr int MaxTextSize = 300;
inline constexpr int Companies = 32;
inline constexpr int CompanyChars = 40;
inline constexpr int RemarksChars = 4000;
inline constexpr int MaxLineWidth = 20;
inline constexpr int MaxNarrow = 8;
inline constexpr int MaxRouteMax = 99999;
inline constexpr int MaxStop = 999;
inline constexpr int MaxPad = 10;
} // namespace limits

// One piece of an item's content: literal text or a value of the ticket.
enum class Field {
    Literal,
    Ticket,  // {ticket}
    Stop,    // {stop}
    Date,    // {date}   yyyy/mm/dd
    Year,    // {year}
    Month,   // {month}
    Day,     // {day}
    Time,    // {time}   hh:mm
    Hour,    // {hour}
    Minute,  // {minute}
    Second,  // {second}
    Route,   // {route}
    Row,     // {row}
    Company, // {company}
    Code,    // {code}   the barcode number of the ticket's scheme
};

struct ContentPart {
    Field field = Field::Literal;
    QString literal; // Field::Literal only
    int pad = 0;     // zero-pad a number to this many digits ({ticket:3})
};
using Content = std::vector<ContentPart>;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct TicketText {
    int line = 0; // where the item starts in the file
    Rect box;
    QString face;
    int size = 12;    // em height in pixels
    int weight = 400; // 100..900
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    uint32_t color = 0; // 0x00BBGGRR
    Content content;
    // A line too long to stay readable breaks to a second line.
    bool wrap = false;
};

struct TicketBox {
    int line = 0;
    Rect box;
    std::optional<uint32_t> fill; // none: only the outline
    int lineWidth = 1;
    uint32_t lineColor = 0;
};

struct TicketBarcode {
    int line = 0;
    Rect box;
    int narrow = 1;     // narrow bar and space width in pixels
    double ratio = 2.5; // wide / narrow
    QChar start = QLatin1Char('A');
    QChar stop = QLatin1Char('A');
    uint32_t color = 0;
    Content content;
};

using TicketItem = std::variant<TicketText, TicketBox, TicketBarcode>;

struct TicketLayout {
    uint32_t background = 0x00FFFFFF;
    int borderWidth = 0;
    uint32_t borderColor = 0;
    std::vector<TicketItem> items; // drawn in file order
};

// Why a file was refused: the line it concerns (0 for the file as a whole) and
// a message in the user's words.
struct TicketPluginError {
    int line = 0;
    QString message;
    QString text() const;
};

struct TicketPluginResult;

class TicketPlugin {
  public:
    PluginInfo info;
    int direction = 0; // the outbound (0) / return (1) flag of the route scheme
    QString remarks;
    QStringList companies;
    TicketLayout layout;

    // The whole file or nothing: a plugin, or the reason it is refused.
    static TicketPluginResult parse(const QByteArray& bytes);
    static TicketPluginResult load(const QString& path);
};

struct TicketPluginResult {
    std::optional<TicketPlugin> plugin;
    TicketPluginError error;
    bool ok() const { return plugin.has_value(); }
};

// The file's first line.
inline constexpr char Signature[] = "TICKET-PLUGIN";
inline constexpr int FormatVersion = 1;

} // namespace model
