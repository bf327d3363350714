#include "ui/fonts.h"

#include "ui/platformfonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <optional>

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

} // namespace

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
