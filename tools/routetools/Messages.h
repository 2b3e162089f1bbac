#pragma once
// The tool's own texts in the user's language: Japanese when the locale is
// Japanese (LC_ALL, LC_MESSAGES or LANG starting with "ja"), English
// otherwise, from one table of id -> {English, Japanese} (Messages.cpp).
#include <QString>

namespace routetools {

enum class Language { English, Japanese };

Language languageFromEnvironment();
// The language is taken from the environment at start; tests may set it.
void setLanguage(Language language);
Language language();

// The text of 'id' in the language; an id the table does not hold comes back
// as it is (so a text not yet in the table is still shown, in English).
QString msg(const QString& id);

} // namespace routetools
