/*
 * Declares the implementation of the ResourceDialogs interface that puts up windows and waits for
 * the user.
 */
#pragma once
#include "platform/Services.h"

namespace platform {

// The resource library's dialogs as real Qt dialogs.
class QtResourceDialogs : public ResourceDialogs {
  public:
    // This and the two pickers below return 1 when accepted and 0 when cancelled; their reference
    // arguments are both input and output.
    int digitFormat(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                    int16_t& fillZero) override;
    void versionText(QWidget* owner, const QString& text) override;
    int datePicker(QWidget* owner, DateRecord& date) override;
    // custom must point to 17 entries, of which at most the first 16 are read and rewritten.
    int colourPicker(QWidget* owner, uint32_t& colour, uint32_t custom[17]) override;
    QString openFile(QWidget* owner, const QString& filter, const QString& initialName,
                     const QString& title) override;
    QString saveFile(QWidget* owner, const QString& filter, const QString& initialName,
                     const QString& title) override;
    QString folder(QWidget* owner, const QString& title) override;

    // "Text files\0*.txt\0All\0*.*\0\0" -> "Text files (*.txt);;All (*.*)"
    static QString qtFilter(const QString& nulSeparated);
};

} // namespace platform
