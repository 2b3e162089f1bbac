#pragma once
// One device and one voice for a whole suite of speech cases. Each suite (the
// template's argument) has its own pair, made before its first case and closed
// after its last; every case ends with the voice stopped.
#include "sound/engine/AudioDevice.h"
#include "sound/engine/SpeechEngine.h"

#include <gtest/gtest.h>

namespace testing_support {

template <class Suite> class SpeechEngineSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        device = new sound::AudioDevice;
        engine = new sound::SpeechEngine(device);
    }
    static void TearDownTestSuite() {
        delete engine;
        delete device;
        engine = nullptr;
        device = nullptr;
    }
    void TearDown() override { engine->stop(); }

    static inline sound::AudioDevice* device = nullptr;
    static inline sound::SpeechEngine* engine = nullptr;
};

// A voice without a device, for the cases that only read text aloud in kana.
template <class Suite> class ReadingEngineSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { engine = new sound::SpeechEngine(nullptr); }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(engine->available()) << "MeCab with IPAdic and espeak-ng are needed";
    }

    static inline sound::SpeechEngine* engine = nullptr;
};

} // namespace testing_support
