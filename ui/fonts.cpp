#include "ui/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <optional>

#ifdef Q_OS_LINUX
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <fontconfig/fontconfig.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

namespace {

// The program's own faces (made by tools/subsetfaces.py) and the faces they were cut from.
const QString songFaces = u"Ostrevan Song"_s;
const QString heiFaces = u"Ostrevan Hei"_s;
const QString songSource = u"Noto Serif CJK SC"_s;
const QString heiSource = u"Noto Sans CJK SC"_s;
const char* const programFaceFiles[] = {"ostrevan-song-regular.otf", "ostrevan-song-bold.otf",
                                        "ostrevan-hei-regular.otf", "ostrevan-hei-bold.otf"};

bool programFacesAdded = false;

struct FamilyLists {
    QStringList song;
    QStringList hei;
    QStringList interface; // Windows' own interface face for Chinese first, then the 黑体 faces
};

FamilyLists wantedFamilies() {
    FamilyLists wanted;
    wanted.song = QStringList{
        u"SimSun"_s,         u"宋体"_s, u"NSimSun"_s,          songSource, u"Source Han Serif SC"_s,
        u"AR PL UMing CN"_s, heiSource, u"WenQuanYi Zen Hei"_s};
    wanted.hei = QStringList{u"SimHei"_s,
                             u"黑体"_s,
                             u"Microsoft YaHei"_s,
                             heiSource,
                             u"Source Han Sans SC"_s,
                             u"WenQuanYi Zen Hei"_s,
                             u"Droid Sans Fallback"_s};
    wanted.interface = QStringList{u"Microsoft YaHei"_s} + wanted.hei;
    wanted.interface.removeDuplicates();
    return wanted;
}

// The program's face stands right before the face it was cut from, and only where that face is
// installed: it draws the program's texts exactly as that face does, which then draws the rest.
void putProgramFace(QStringList& families, const QString& source, const QString& programFace) {
    const qsizetype at = families.indexOf(source);
    if (at >= 0)
        families.insert(at, programFace);
}

// The families of the list that are installed, in its order; the whole list where none is, so
// that the font database's own substitute is found as before. On Windows the font database knows
// a face by its name in the system's language too, so the list is kept as it is.
QStringList installedOf(const QStringList& wanted, const QStringList& installed) {
#ifdef Q_OS_WIN
    Q_UNUSED(installed);
    return wanted;
#else
    QStringList kept;
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    return kept.isEmpty() ? wanted : kept;
#endif
}

std::optional<FamilyLists>& familyLists() {
    static std::optional<FamilyLists> lists;
    return lists;
}

const FamilyLists& families() {
    std::optional<FamilyLists>& lists = familyLists();
    if (!lists) {
        FamilyLists wanted = wantedFamilies();
        const QStringList installed = QFontDatabase::families();
        if (programFacesAdded && installed.contains(songSource, Qt::CaseInsensitive))
            putProgramFace(wanted.song, songSource, songFaces);
        if (programFacesAdded && installed.contains(heiSource, Qt::CaseInsensitive)) {
            putProgramFace(wanted.hei, heiSource, heiFaces);
            putProgramFace(wanted.interface, heiSource, heiFaces);
        }
        lists = FamilyLists{installedOf(wanted.song, installed), installedOf(wanted.hei, installed),
                            installedOf(wanted.interface, installed)};
    }
    return *lists;
}

QFont makeFont(const QStringList& families, QFont::StyleHint hint, int pointSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

#ifdef Q_OS_LINUX
// Whether a file of fontconfig's conf.d decides how glyphs are drawn or which faces there are,
// rather than which family stands for which. By fontconfig's numbering: 00–09 the folders,
// 10–19 antialiasing, hinting, subpixel order and the LCD filter, 20–29 the same for particular
// faces; 50 and 51 the user's files and the local file; the choice of bitmap faces among the
// 70s; 80–89 fixes made to faces as they are read, 90–99 synthetic styles. Left out: 30–49 and
// 60–69, the substitutes, generic families and their preferred faces, and the other preferences
// of the 50s and 70s.
bool drawingRule(const QString& name) {
    bool numbered = false;
    const int number = name.left(2).toInt(&numbered);
    if (!numbered)
        return false;
    return number < 30 || name == "50-user.conf"_L1 || name == "51-local.conf"_L1 ||
           (number / 10 == 7 && name.contains("bitmaps"_L1)) || number >= 80;
}

// The system's font folders and caches as its fonts.conf names them, and the drawing rules of its
// conf.d.
QByteArray fontconfigConfiguration(FcConfig* config) {
    FcChar8* found = FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("fonts.conf"));
    if (!found)
        return {};
    const QString systemFile = QFile::decodeName(reinterpret_cast<const char*>(found));
    FcStrFree(found);
    QFile file(systemFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};

    QByteArray xml;
    QXmlStreamWriter out(&xml);
    out.writeStartDocument();
    out.writeStartElement(u"fontconfig"_s);
    QXmlStreamReader in(&file);
    int depth = 0;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isEndElement())
            --depth;
        if (!in.isStartElement())
            continue;
        ++depth;
        if (depth == 2 && (in.name() == "dir"_L1 || in.name() == "cachedir"_L1)) {
            out.writeStartElement(in.name().toString());
            out.writeAttributes(in.attributes());
            out.writeCharacters(in.readElementText());
            out.writeEndElement();
            --depth;
        }
    }
    if (in.hasError())
        return {};

    const QDir rules(QFileInfo(systemFile).dir().filePath(u"conf.d"_s));
    for (const QString& name : rules.entryList({u"*.conf"_s}, QDir::Files, QDir::Name)) {
        if (!drawingRule(name))
            continue;
        out.writeStartElement(u"include"_s);
        out.writeAttribute(u"ignore_missing"_s, u"yes"_s);
        out.writeCharacters(rules.filePath(name));
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
    return xml;
}
#endif

} // namespace

void prepareFonts() {
#ifdef Q_OS_LINUX
    for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (qEnvironmentVariableIsSet(chosen))
            return;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    const QByteArray xml = fontconfigConfiguration(config);
    if (!xml.isEmpty() && FcConfigParseAndLoadFromMemory(
                              config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue))
        FcConfigSetCurrent(config); // which holds a reference of its own
    FcConfigDestroy(config);
#endif
}

QString addProgramFaces() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& relative : {u"fonts"_s, u"../share/ostrevan/fonts"_s, u"../fonts"_s}) {
        const QDir folder(QDir::cleanPath(programDir.filePath(relative)));
        if (!folder.exists(QString::fromLatin1(programFaceFiles[0])))
            continue;
        bool added = false;
        for (const char* file : programFaceFiles)
            added |=
                QFontDatabase::addApplicationFont(folder.filePath(QString::fromLatin1(file))) >= 0;
        if (!added)
            return {};
        programFacesAdded = true;
        familyLists().reset();
        return folder.path();
    }
    return {};
}

QFont songti(int pointSize, bool bold) {
    return makeFont(families().song, QFont::Serif, pointSize, bold);
}

QFont heiti(int pointSize, bool bold) {
    return makeFont(families().hei, QFont::SansSerif, pointSize, bold);
}

QFont interfaceFont(const QFont& platformFont) {
    // The platform's faces stay behind the Chinese ones for what these lack.
    QStringList list = families().interface;
    list << platformFont.families();
    list.removeDuplicates();
    QFont font = platformFont;
    font.setFamilies(list);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int charactersWidth(const QFont& font, int n) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * n;
}

} // namespace ostrevan
