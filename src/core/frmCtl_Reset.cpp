// "リセット": sets the entered route and section, loads the route's fare data,
// runs the panel's start-up ritual and shows the first stop.
#include "console/frmCtl.h"
#include "core/DataIo.h"
#include "core/Form1.h"
#include "core/Program.h"
#include "options/frmOption.h"
#include "platform/RuntimeError.h"
#include "platform/Services.h"
#include "sound/mdlSndAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace console {

namespace {

// A folder typed with either separator at its end works the same; an empty
// folder stays empty, so the file is looked up by its bare name.
QString completeFolder(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    if (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))) f.chop(1);
    return f + QDir::separator();
}

// The numeric value of an entered text as a whole number: leading blanks and
// digits count, anything else ends the number; an empty text counts 0.
long long numericValue(const QString& text) {
    long long v = 0;
    bool any = false;
    for (QChar ch : text.trimmed()) {
        if (!ch.isDigit() || ch.unicode() > 0x7F) break;
        v = v * 10 + (ch.unicode() - u'0');
        any = true;
        if (v > 1000000000LL) break;
    }
    return any ? v : 0;
}

QString joinedSelection(const auto& lists) {
    QString s;
    for (DigitList* l : lists) s += l->text();
    return s;
}

// Opens P for reading and returns its bytes; a missing file is failure 53.
QByteArray readWholeFile(const QString& path) {
    QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        if (!fi.absoluteDir().exists()) throw platform::RuntimeError(platform::err::PathNotFound);
        throw platform::RuntimeError(platform::err::FileNotFound);
    }
    if (fi.isDir()) throw platform::RuntimeError(platform::err::PathFileAccess);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw platform::RuntimeError(platform::err::PathFileAccess);
    // The whole file is read at once and the file closed at once: it is never left open.
    QByteArray bytes = f.readAll();
    f.close();
    return bytes;
}

} // namespace

void frmCtl::Command1_Click(int Index) {
    options::frmOption& opt = *program_.frmOption();
    core::DataIo& data = program_.dataIo();
    core::Form1& panel = *program_.form1();

    const QString F = completeFolder(opt.Text2[0]->text());
    const QString A = completeFolder(opt.Text2[1]->text());

    sound::PlaySoundFile(opt.SoundFile(0), QStringLiteral("S1"), 0, 0);

    QString sectionText;
    if (Index == 1) {
        data.RouteNumber = Label2[0]->text();
        sectionText = Label2[2]->text();
    } else {
        data.RouteNumber = joinedSelection(List2);
        sectionText = joinedSelection(List3);
    }

    long long section = numericValue(sectionText);
    if (section == 0) section = 1;
    if (section >= 301) section = 300;
    data.SectionNumber = static_cast<int16_t>(section);

    const QString K = QString::number(numericValue(data.RouteNumber));

    try {
        program_.tape().LoadAnnouncementData(A, K);

        const QString P = F + K + QStringLiteral(".hy3");
        // A missing folder and a missing file both end here, with the file never opened.
        const QByteArray bytes = readWholeFile(P);

        int16_t n = 0;
        core::Hy3Format::readCount(bytes, n);
        data.RowCount = n;

        if (n == 0) {
            platform::MsgBox(QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
            return;
        }
        // N - 1 in 16 bits: the smallest count has no predecessor.
        if (n == -32768) throw platform::RuntimeError(platform::err::Overflow);
        if (n - 1 < data.SectionNumber) {
            platform::MsgBox(QStringLiteral("指定した区間はデータの数よりも多いです...") + QStringLiteral("\r\n") +
                             QStringLiteral("  解決法：正しい区間を入力して下さい."));
            return;
        }

        // The table changes only once the whole file has been accepted.
        data.loadRecords(bytes);
        data.CurrentRow = static_cast<int16_t>(data.SectionNumber - 1);

        elements::ChimeiCtl_DX& name = *panel.ChimeiCtl;
        const int16_t prefixMode = name.TsugiwaMode();
        name.setTsugiwaMode(0);
        name.SetChimei(QStringLiteral("系統選別中"));
        name.setTsugiwaMode(prefixMode);

        for (int i = 1; i <= 30; ++i) panel.Degit[static_cast<size_t>(i)]->ResetDegit(true);

        platform::DoEvents();
        platform::clock().sleepMs(3000);

        for (int i = 1; i <= 30; ++i) panel.Degit[static_cast<size_t>(i)]->setValue(elements::DegitValue(0));

        Command2[0]->setEnabled(true);
        Command2[1]->setEnabled(true);
        Check1->setEnabled(true);

        if (opt.Option4[2]->value())
            TicketDate = opt.Label10->text();
        else
            TicketDate = platform::clock().now().date().toString(QStringLiteral("MM-dd-yyyy"));

        name.setTsugiwaMode(prefixMode);
        DispData(static_cast<int16_t>(data.CurrentRow + 1));
    } catch (const platform::RuntimeError& e) {
        if (e.number() == platform::err::FileNotFound)
            platform::MsgBox(QStringLiteral("指定した系統のデータがありません..."));
        else
            platform::MsgBox(e.description());
    }
}

} // namespace console
