// The fonts on a system with fontconfig (Linux): fontconfig set up by the program itself, and
// family lists cut down to the installed families.
#include "ui/fonts.h"
#include "ui/platformfonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <fontconfig/fontconfig.h>

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

namespace {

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

} // namespace

void prepareFonts() {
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
}

// The families of the list that are installed, in its order; the whole list where none is, so
// that the font database's own substitute is found as before. Fontconfig knows a face by the
// names it lists.
QStringList installedOf(const QStringList& wanted, const QStringList& installed) {
    QStringList kept;
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    return kept.isEmpty() ? wanted : kept;
}

} // namespace ostrevan
