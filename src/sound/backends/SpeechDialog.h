#pragma once
// The speech engine's adjustment dialog: speed, pitch and volume, with a
// button to hear a sample at the values shown. OK keeps the values, cancel
// (or closing the window) puts back the ones the dialog started with.
#include "sound/engine/SpeechEngine.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace sound {

class SpeechDialog : public QDialog {
    Q_OBJECT
  public:
    SpeechDialog(SpeechEngine& engine, QWidget* owner, const QString& title);

    static QString sampleText();

    QSlider* rateSlider() const { return rate_; }
    QSlider* pitchSlider() const { return pitch_; }
    QSlider* volumeSlider() const { return volume_; }
    QPushButton* sampleButton() const { return sample_; }
    SpeechSettings shown() const;

    void done(int result) override;

  private:
    void playSample();

    SpeechEngine& engine_;
    SpeechSettings original_;
    QSlider* rate_;
    QSlider* pitch_;
    QSlider* volume_;
    QPushButton* sample_;
};

} // namespace sound
