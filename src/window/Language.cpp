/*
 * Finds the compiled translation catalogues, picks the language to start in and switches the
 * application to it. One translator at most is installed at a time; it and the current code sit in
 * function-local statics, shared by the functions here and created on first use. Folders() sets
 * the search order for both listing and loading, so a language is looked up in the same places
 * that offer it. English is built in and needs no catalogue.
 */
#include "window/Language.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace {

// Returns a reference to the pointer itself, so that UseLanguage can clear or replace it.
QTranslator*& Installed() {
    static QTranslator* translator = nullptr;
    return translator;
}

QString& Current() {
    static QString code = QStringLiteral("en");
    return code;
}

QStringList& AddedFolders() {
    static QStringList folders;
    return folders;
}

// Where the compiled languages are: the added folders, beside the program (the build
// tree), then installed relative to it, then where it was installed.
QStringList Folders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return AddedFolders() +
           QStringList{programDir + QStringLiteral("/i18n"),
                       QDir::cleanPath(programDir + QStringLiteral("/../share/ljlab/i18n")),
                       QStringLiteral(LJLAB_DATA_DIR "/i18n")};
}

// The first folder holding the file wins; an empty string means no folder has it.
QString CatalogueFile(const QString& code) {
    for (const QString& folder : Folders()) {
        QString file = folder + QStringLiteral("/ljlab_") + code + QStringLiteral(".qm");
        if (QFile::exists(file)) {
            return file;
        }
    }
    return QString();
}

QSettings Settings() {
    return QSettings(QStringLiteral("ljlab"), QStringLiteral("ljlab"));
}

} // namespace

void AddLanguageFolder(const QString& folder) {
    // Prepending makes the folder added last the first one searched.
    AddedFolders().prepend(folder);
}

QStringList AvailableLanguages() {
    QStringList codes = {QStringLiteral("en")};
    for (const QString& folder : Folders()) {
        for (QString file : QDir(folder).entryList({QStringLiteral("ljlab_*.qm")}, QDir::Files)) {
            // Drops the 6 characters of "ljlab_" and the 3 of ".qm": "ljlab_pt_BR.qm" has 14, so 5
            // are kept, "pt_BR". A code found in several folders is listed once.
            file = file.mid(6, file.size() - 9);
            if (!codes.contains(file)) {
                codes << file;
            }
        }
    }
    return codes;
}

// Loads the catalogue into a local translator that is never installed, so the language in use does
// not change. Without a usable name the code itself is returned.
QString LanguageName(const QString& code) {
    // Each catalogue names its language itself, as the page's language choice does.
    QTranslator catalogue;
    const QString file = CatalogueFile(code);
    if (!file.isEmpty() && catalogue.load(file)) {
        QString name = catalogue.translate("Page", "English");
        if (!name.isEmpty()) {
            return name;
        }
    }
    return code == QLatin1String("en") ? QStringLiteral("English") : code;
}

// The option comes first, then the kept choice, then the system's languages, then English. The
// first two are returned without checking for a catalogue; UseLanguage falls back to English if
// there is none.
QString StartLanguage(const std::string& option) {
    if (!option.empty()) {
        return QString::fromStdString(option);
    }
    QString kept = Settings().value(QStringLiteral("language")).toString();
    if (!kept.isEmpty()) {
        return kept;
    }
    const QStringList available = AvailableLanguages();
    for (const QString& wanted : QLocale::system().uiLanguages()) {
        // The full code is tried before the bare language: "pt-BR" looks for "pt_BR", then "pt".
        for (const QString& code : {QString(wanted).replace('-', '_'), wanted.section('-', 0, 0)}) {
            if (available.contains(code)) {
                return code;
            }
        }
    }
    return QStringLiteral("en");
}

// Returns false when the language asked for could not be loaded and English is shown instead.
bool UseLanguage(const QString& code, bool numbers) {
    if (QTranslator*& old = Installed()) {
        // Installing does not hand over ownership, so the old translator is taken out of the
        // application before it is deleted here.
        QCoreApplication::removeTranslator(old);
        delete old;
        old = nullptr;
    }
    const QString file = code == QLatin1String("en") ? QString() : CatalogueFile(code);
    auto translator = std::make_unique<QTranslator>();
    const bool found = !file.isEmpty() && translator->load(file);
    if (found) {
        Installed() = translator.release();
        QCoreApplication::installTranslator(Installed());
    }
    const QString shown = found ? code : QStringLiteral("en");
    Current() = shown;
    const QLocale locale(shown);
    if (numbers && shown != QLatin1String("en")) {
        QLocale::setDefault(locale);
    }
    // Placed() mirrors the design by the canvas's direction, so this has to be set before the
    // controls are created.
    QApplication::setLayoutDirection(locale.textDirection());
    return found || code == QLatin1String("en");
}

QString CurrentLanguage() {
    return Current();
}

void KeepLanguage(const QString& code) {
    // Only stores the choice for StartLanguage; the running language stays as it is.
    Settings().setValue(QStringLiteral("language"), code);
}

QString Translated(const char* context, const char* source, const char* name) {
    // `name` is Qt's disambiguation, which lets equal captions be translated differently. Without
    // a translation the source text comes back, which Label() relies on to recognise an
    // untranslated caption.
    return QCoreApplication::translate(context, source, name);
}
