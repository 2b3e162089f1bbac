/*
 * Points each service it sets at a fake and keeps them installed from the constructor to the
 * destructor.
 */
#include "Fakes.h"

namespace testing_support {

TestServices::TestServices() {
    platform::Services s;
    s.clock = &clock;
    s.messages = &messages;
    s.dialogs = &dialogs;
    s.media = &media;
    s.speech = &speech;
    s.location = {dir.path(), QStringLiteral("MFD-3010")};
    scope_ = new platform::ServicesScope(s);
}

TestServices::~TestServices() {
    delete scope_;
}

} // namespace testing_support
