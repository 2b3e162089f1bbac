/*
 * Moves the look of the panel's digits, stop name and ticket numbers between the settings records
 * and the controls, and restores some display defaults. At a load SetPanelFormats runs first and
 * takes its colours straight from the records, because the option value is filled only afterwards;
 * SetProp then applies the options again and has SeirikenNumSet write the ticket texts. At a save
 * GetDegitFormats collects the cell formats back into the records. The panel's fare cells and
 * ticket labels are used from index 1, the records from index 0.
 */
#include "windows/mdlPanelModel.h"

#include "platform/Fonts.h"
#include "platform/Services.h"
#include "platform/core/RuntimeError.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmOption.h"

namespace windows {

// Gives the cells the number 0, where SetPanelFormats gives them a blank text; formats and colours
// stay.
void ResetFareDigits(Form1& panel) {
    for (int i = 1; i <= 30; ++i)
        panel.Degit[static_cast<size_t>(i)]->setValue(elements::DegitValue(0));
}

// Only the automatic ticket numbers and their three colours return to the first-start values; the
// other options are kept. The picture of slot 0 is copied to the other two slots, so all three
// hold the same one. SetProp comes last because it reads the options changed here.
void ApplyModelDefaults(Program& program) {
    // The ticket numbers show, in the first start's colours.
    const model::PanelInfo first = model::firstStartOptions(platform::clock().now().date()).panel;
    model::PanelInfo& p = program.optionValues().panel;
    p.AutoTicketNumbers = first.AutoTicketNumbers;
    p.TicketNumberColor = first.TicketNumberColor;
    Form1& panel = *program.form1();
    panel.setPicture(panel.imgRes[0]);
    panel.imgRes[1] = panel.imgRes[0];
    panel.imgRes[2] = panel.imgRes[0];
    SetProp(program);
}

// Cell 1 goes to entry 0, and so on. Colours are not collected here, as they belong to the option
// value.
void GetDegitFormats(Form1& panel, model::SettingsRecords& records) {
    for (int i = 1; i <= model::FareCellCount; ++i) {
        const elements::M_Degit& cell = *panel.Degit[static_cast<size_t>(i)];
        model::DegitFormat& f = records.degitFormat[static_cast<size_t>(i - 1)];
        f.ZeroMode = cell.ZeroMode();
        f.Shift = cell.Shift();
        f.FillZero = cell.FillZero();
    }
}

void SetPanelFormats(Form1& panel, const model::SettingsRecords& records) {
    const model::DegitInfo& d = records.degit;
    for (int i = 1; i <= model::FareCellCount; ++i) {
        elements::M_Degit& cell = *panel.Degit[static_cast<size_t>(i)];
        const model::DegitFormat& f = records.degitFormat[static_cast<size_t>(i - 1)];
        cell.setZeroMode(f.ZeroMode);
        cell.setShift(f.Shift);
        cell.setFillZero(f.FillZero);
        cell.setBackColor(d.DigitBackColor);
        cell.setBaseForeColor(d.DigitUnlitColor);
        cell.setDegitForeColor(d.DigitLitColor);
        // A loaded panel starts with blank cells, not with zeros.
        cell.setValue(elements::DegitValue(QStringLiteral(" ")));
    }
    for (elements::M_Degit* clock : panel.TimeDegit) {
        clock->setBackColor(d.DigitBackColor);
        clock->setBaseForeColor(d.DigitUnlitColor);
        clock->setDegitForeColor(d.DigitLitColor);
    }
    // The stop name's own font mode and bold are not set here; SetProp sets them later in the
    // load.
    const model::ChimeiInfo& c = records.chimei;
    elements::ChimeiCtl_DX& name = *panel.ChimeiCtl;
    name.setBackColor(c.StopNameBackColor);
    name.setForeColor(c.StopNameForeColor);
    name.setTsugiwaMode(c.NextPrefixMode);
    name.setTsugiwaColor(c.NextPrefixColor);
    name.setTsugiwaBold(c.NextPrefixBold != 0);
    name.setTsugiwaFontMode(c.NextPrefixFontMode);
}

QString toFullWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // The space needs its own case: the offset would give 0xFF00, while the full-width space
        // is 0x3000. For the rest of printable ASCII the offset fits, so "1" (0x31) becomes
        // 0xFF11. Other characters pass unchanged.
        if (u == u' ')
            out += QChar(0x3000);
        else if (u > 0x20 && u < 0x7F)
            out += QChar(static_cast<char16_t>(u + 0xFEE0));
        else
            out += ch;
    }
    return out;
}

// Style is the list index of Combo2. Style 5 with ZeroPad 1 puts "無 券" on label 1, "０２" on label 2
// and "３０" on label 30; style 4 would count from 1 to 29 instead. A style outside 0 to 11 changes
// no text. A RuntimeError is reported here and goes no further, so SetProp carries on, and labels
// already written keep their new text.
void SeirikenNumSet(Form1& panel, int16_t Style, int16_t ZeroPad) {
    auto label = [&panel](int n) { return panel.lblSeiriNum[static_cast<size_t>(n)]; };
    auto number = [ZeroPad](int n) {
        return toFullWidth(ZeroPad == 1 ? QStringLiteral("%1").arg(n, 2, 10, QChar('0'))
                                        : QString::number(n));
    };
    try {
        QString special;
        switch (Style) {
        case 2:
        case 3:
            special = QStringLiteral("な し");
            break;
        case 4:
        case 5:
            special = QStringLiteral("無 券");
            break;
        case 6:
        case 7:
            special = QStringLiteral("券なし");
            break;
        case 8:
        case 9:
            special = QStringLiteral("券無し");
            break;
        default:
            break;
        }
        QFont f = label(1)->font();
        f.setFamily(platform::fontFamilyFor(platform::face::PGothic));
        label(1)->setFont(f);
        // Styles 10 and 11 match no case above, so special is still empty and label 1 goes blank.
        if (Style >= 2 && Style <= 11) label(1)->setText(special);
        if (Style == 0) {
            for (int n = 1; n <= 30; ++n)
                label(n)->setText(number(n));
        } else if (Style == 1) {
            // Label 1 shows 0 and label 30 shows 29.
            for (int n = 0; n <= 29; ++n)
                label(n + 1)->setText(number(n));
        } else if (Style >= 2 && Style <= 11) {
            const bool fromTwo = (Style % 2) == 1;
            for (int n = 1; n <= 29; ++n)
                label(n + 1)->setText(number(fromTwo ? n + 1 : n));
        }
    } catch (const platform::RuntimeError& e) {
        platform::MsgBox(QStringLiteral("エラーです！\r\n\r\nコード：") + QString::number(e.number()) +
                             QStringLiteral("\r\n\r\n内容：") + e.description() +
                             QStringLiteral("\r\n\r\nモジュール：IniIO-SeirikenNumSet( )"),
                         platform::mb::Critical, QStringLiteral("エラー！"));
    }
}

} // namespace windows
