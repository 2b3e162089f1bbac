/*
 * Lets the user try speech settings on the live engine. The constructor copies the current
 * settings and fills the sliders from them; a sample writes the slider values into the engine and
 * speaks. Whatever the samples changed, done() settles the result: the slider values on
 * acceptance, the copy otherwise.
 */
#include "sound/backends/SpeechDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace sound {

namespace {

QSlider* slider(int min, int max, int value, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // The range comes before the value, since a slider clamps to its current range: under Qt's
    // default of 0 to 99, a value of 150 would become 99.
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(220);
    return s;
}

// A slider with its value shown beside it.
QWidget* withValue(QSlider* s, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* value = new QLabel(QString::number(s->value()), row);
    // Room for four digits keeps the slider from changing width when, say, 99 becomes 100.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    QObject::connect(s, &QSlider::valueChanged, value,
                     [value](int v) { value->setText(QString::number(v)); });
    layout->addWidget(s);
    layout->addWidget(value);
    return row;
}

} // namespace

SpeechDialog::SpeechDialog(SpeechEngine& engine, QWidget* owner, const QString& title)
    : QDialog(owner), engine_(engine), original_(engine.settings()) {
    setWindowTitle(title);
    const SpeechSettings& s = original_;
    rate_ = slider(SpeechSettings::MinRate, SpeechSettings::MaxRate, s.rate, this);
    pitch_ = slider(SpeechSettings::MinPitch, SpeechSettings::MaxPitch, s.pitch, this);
    volume_ = slider(SpeechSettings::MinVolume, SpeechSettings::MaxVolume, s.volume, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("速さ"), withValue(rate_, this));
    form->addRow(QStringLiteral("高さ"), withValue(pitch_, this));
    form->addRow(QStringLiteral("音量"), withValue(volume_, this));

    sample_ = new QPushButton(QStringLiteral("試聴"), this);
    connect(sample_, &QPushButton::clicked, this, &SpeechDialog::playSample);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sample_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
}

QString SpeechDialog::sampleText() {
    return QStringLiteral("次は、緑ヶ丘です。お降りの方はお知らせください。");
}

SpeechSettings SpeechDialog::shown() const {
    SpeechSettings s;
    s.rate = rate_->value();
    s.pitch = pitch_->value();
    s.volume = volume_->value();
    return s;
}

void SpeechDialog::playSample() {
    // These values stay in the engine after the sample ends, until another sample or done()
    // replaces them.
    engine_.setSettings(shown());
    engine_.speak(sampleText());
}

// OK, cancel and closing the window all end here. With a rate of 100 at the start and a sample
// heard at 120, cancel puts back 100, while OK keeps what the slider shows, even if no sample was
// played.
void SpeechDialog::done(int result) {
    engine_.stop();
    // Set before QDialog::done() ends exec(), so the caller finds the final settings in the
    // engine.
    engine_.setSettings(result == QDialog::Accepted ? shown() : original_);
    QDialog::done(result);
}

} // namespace sound
