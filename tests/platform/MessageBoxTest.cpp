// The real message box: a one-line message stays on one line, and the detail
// text shows under it.
#include "platform/Services.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBox, AOneLineMessageIsNotBrokenAndTheDetailShows) {
    const QString text = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    int lines = 0;
    bool wide = false;
    QString detail;
    // Queued before the box opens, because the call below returns only once the box is closed. The
    // timer fires inside the box's own event loop, and accept() ends that loop. What was measured
    // goes into locals, to be checked after the call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QFontMetrics fm(label->font());
        // Whole-number division: a label less than two line spacings high counts as one line.
        lines = label->height() / fm.lineSpacing();
        wide = label->width() >= fm.horizontalAdvance(text);
        detail = box->informativeText();
        box->accept();
    });
    platform::MsgBoxWithDetail(text, QStringLiteral("3行目: 理由"), platform::mb::Critical,
                               QStringLiteral("題"));
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(wide);
    EXPECT_EQ(detail, QStringLiteral("3行目: 理由"));
}
