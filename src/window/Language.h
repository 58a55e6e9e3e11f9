#pragma once

#include <QString>
#include <QStringList>

#include <string>

// The language the window shows: English (the design's own texts) or one of the catalogue's
// compiled languages (i18n/ljlab_xx.qm), loaded through Qt's translator.

// Looks for compiled languages in `folder` first (a test's, a translator's trial).
void AddLanguageFolder(const QString& folder);
// "en" and the code of every compiled language found beside the program or installed.
QStringList AvailableLanguages();
// The language's own name ("Español", the catalogue's word for "English"), for the menu.
QString LanguageName(const QString& code);
// The language to start in: `option` (--lang), else the one kept from the Language menu,
// else the system's first language that has a catalogue, else English.
QString StartLanguage(const std::string& option);
// Shows `code` from now on: its translator, its number conventions (when `numbers`) and its
// writing direction. False when it has no catalogue (English is then shown).
bool UseLanguage(const QString& code, bool numbers = true);
// The language in use ("en" until another is used).
QString CurrentLanguage();
// Keeps `code` for the next start.
void KeepLanguage(const QString& code);
// The texts of the menus, the Measurements window and the messages in the language in use.
QString Translated(const char* context, const char* source, const char* name = nullptr);
