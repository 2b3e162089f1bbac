#pragma once
// Whether the speech engine's data is installed: the MeCab dictionary and
// espeak-ng's Japanese rules. Only files are looked at, so the program can say
// whether announcements can be spoken without loading either library.
#include <QFileInfo>
#include <QString>

namespace sound {

// The UTF-8 build of IPAdic.
inline const QString IpadicUtf8Folder = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");

inline bool dictionaryInstalled() {
    // The UTF-8 IPAdic, or some dictionary the system names (which the load then checks).
    return QFileInfo(IpadicUtf8Folder + QStringLiteral("/sys.dic")).isFile() ||
           QFileInfo(QStringLiteral("/etc/mecabrc")).isFile();
}

// espeak-ng's Japanese rules, wherever the library keeps its data.
inline bool voiceInstalled() {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/espeak-ng-data", "/usr/lib/espeak-ng-data",
                            "/usr/share/espeak-ng-data", "/usr/local/share/espeak-ng-data"})
        if (QFileInfo(QString::fromLatin1(dir) + QStringLiteral("/ja_dict")).isFile()) return true;
    return false;
}

inline bool speechInstalled() {
    return dictionaryInstalled() && voiceInstalled();
}

} // namespace sound
