// The program's fonts: its own faces hold every character of its texts and draw them exactly as
// the faces they were cut from; any other character, as a user may type it, comes from the full
// Simplified Chinese faces; and fontconfig's short configuration draws every face as the system's
// whole configuration does, the user's own file included; Qt's own texts are Chinese, in a
// Simplified Chinese face. On Windows the system's font database draws with Windows' own Chinese
// faces: the program has neither faces nor fontconfig there. The test starts as the program's
// entry does (main below), so what it sees is what that start sets up.
#include "advice/texts.h"
#include "advice/topics.h"
#include "app/start.h"
#include "params/crops.h"
#include "params/inputs.h"
#include "ui/fonts.h"
#include "util/faces.h"
#include "util/programtexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <memory>
#ifndef Q_OS_WIN
#include <fontconfig/fontconfig.h>
#endif

using namespace ostrevan;
using namespace Qt::Literals::StringLiterals;

namespace {

// The user's own fontconfig file, read through XDG_CONFIG_HOME: a subpixel order and LCD filter
// for every face, which the system's files do not set.
const char userFile[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdlight</const></edit>
  </match>
</fontconfig>
)";

QString facesFolder;

using testing::facesDrawing;
using testing::programTexts;

QImage picture(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + metrics.ascent(), text);
    return image;
}

QFont onlyFace(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({family});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

#ifndef Q_OS_WIN
// The face fontconfig picks for a family at a size, with every setting of its drawing.
FcPattern* matchOf(FcConfig* config, const QString& family, int weight, double pixelSize) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

QString drawingOf(const FcPattern* match) {
    QStringList settings;
    for (const char* object :
         {FC_FAMILY, FC_FILE, FC_INDEX, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT,
          FC_RGBA, FC_LCD_FILTER, FC_EMBEDDED_BITMAP, FC_EMBOLDEN, FC_MATRIX}) {
        FcValue value;
        QString shown = u"unset"_s;
        if (FcPatternGet(match, object, 0, &value) == FcResultMatch) {
            FcPattern* one = FcPatternCreate();
            FcPatternAdd(one, object, value, FcTrue);
            FcChar8* text = FcNameUnparse(one);
            shown = QString::fromUtf8(reinterpret_cast<const char*>(text));
            FcStrFree(text);
            FcPatternDestroy(one);
        }
        settings << shown;
    }
    return settings.join(u' ');
}

int integerOf(const FcPattern* match, const char* object) {
    int value = -1;
    FcPatternGetInteger(match, object, 0, &value);
    return value;
}
#endif

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void qtOwnTextsInChinese();
    void programFacesHoldEveryText();
    void programFacesDrawLikeTheirSources_data();
    void programFacesDrawLikeTheirSources();
    void everyCharacterInSimplifiedChineseFaces_data();
    void everyCharacterInSimplifiedChineseFaces();
    void shortConfigurationDrawsLikeTheSystems_data();
    void shortConfigurationDrawsLikeTheSystems();
};

void TestFonts::initTestCase() {
    // The start registered them from the build tree's folder.
    facesFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../fonts"_s);
#ifndef Q_OS_WIN
    QVERIFY2(QFontDatabase::families().contains(u"Ostrevan Hei"_s),
             "the program's faces were not found beside the build tree");
#endif
}

// Qt's own texts (an entry's context menu) in Chinese and in a Simplified Chinese face.
void TestFonts::qtOwnTextsInChinese() {
#ifdef Q_OS_WIN
    const QStringList interfaceFaces{u"Microsoft YaHei"_s, u"微软雅黑"_s, u"SimHei"_s, u"黑体"_s,
                                     u"Noto Sans CJK SC"_s};
#else
    const QStringList interfaceFaces{u"Ostrevan Hei"_s};
#endif
    const QString face = QFontInfo(QApplication::font()).family();
    QVERIFY2(interfaceFaces.contains(face), qPrintable(face));
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm"_s))
        QSKIP("Qt's Simplified Chinese translation is not installed (qt6-translations-l10n)");
    QLineEdit entry;
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    QVERIFY2(texts.join(u' ').contains(u"粘贴"_s), qPrintable(texts.join(u' ')));
}

// Every character of the program's texts that the full face has, the program's face has too.
void TestFonts::programFacesHoldEveryText() {
#ifdef Q_OS_WIN
    QSKIP("The Windows build has no faces of its own: Windows' SimSun and SimHei draw its texts");
#endif
    const QDir folder(facesFolder);
    const QStringList files = folder.entryList({u"*.otf"_s});
    QCOMPARE(files.size(), 4);
    for (const QString& file : files) {
        const QRawFont face(folder.filePath(file), 18);
        QVERIFY2(face.isValid(), qPrintable(file));
        const QString source =
            file.contains("song"_L1) ? u"Noto Serif CJK SC"_s : u"Noto Sans CJK SC"_s;
        const QRawFont full = QRawFont::fromFont(onlyFace(source, 18, file.contains("bold"_L1)));
        QCOMPARE(full.familyName(), source);
        for (const QString& text : programTexts())
            for (const char32_t c : text.toUcs4())
                if (full.supportsCharacter(c))
                    QVERIFY2(face.supportsCharacter(c),
                             qPrintable(file + u' ' + QString::fromUcs4(&c, 1) + u" in "_s + text));
    }
}

void TestFonts::programFacesDrawLikeTheirSources_data() {
#ifdef Q_OS_WIN
    QSKIP("The Windows build has no faces of its own: Windows' SimSun and SimHei draw its texts");
#endif
    QTest::addColumn<QString>("programFace");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // The sizes of 12, 16, 18 and 36 points on a screen of 96 dots per inch.
    for (const int size : {16, 21, 24, 48})
        for (const bool bold : {false, true}) {
            QTest::addRow("宋体 %d px%s", size, bold ? " bold" : "")
                << u"Ostrevan Song"_s << u"Noto Serif CJK SC"_s << size << bold;
            QTest::addRow("黑体 %d px%s", size, bold ? " bold" : "")
                << u"Ostrevan Hei"_s << u"Noto Sans CJK SC"_s << size << bold;
        }
}

void TestFonts::programFacesDrawLikeTheirSources() {
    QFETCH(QString, programFace);
    QFETCH(QString, source);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QString text = welcomeLine() + texts::sponsorLine() + u"0123456789.-"_s;
    const QFont own = onlyFace(programFace, pixelSize, bold);
    const QFont full = onlyFace(source, pixelSize, bold);
    QCOMPARE(QFontInfo(own).family(), programFace);
    QCOMPARE(QFontInfo(full).family(), source);
    QCOMPARE(QFontInfo(own).bold(), bold);
    QCOMPARE(picture(text, own), picture(text, full));
}

void TestFonts::everyCharacterInSimplifiedChineseFaces_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("faces"); // the one face that draws it is one of these
#ifdef Q_OS_WIN
    // Windows draws with its own 宋体 and 黑体 (Qt's own texts with Microsoft YaHei) or, where
    // they are missing (as under Wine), with the Simplified Chinese faces listed after them.
    const QStringList song{u"SimSun"_s, u"宋体"_s, u"Noto Serif CJK SC"_s};
    const QStringList hei{u"SimHei"_s, u"黑体"_s, u"Noto Sans CJK SC"_s};
    const QStringList ownSong = song, ownHei = hei, typedSong = song, typedHei = hei;
    const QStringList qtOwn = QStringList{u"Microsoft YaHei"_s, u"微软雅黑"_s} + hei;
#else
    const QStringList ownSong{u"Ostrevan Song"_s}, ownHei{u"Ostrevan Hei"_s};
    const QStringList typedSong{u"Noto Serif CJK SC"_s}, typedHei{u"Noto Sans CJK SC"_s};
    const QStringList qtOwn = typedHei;
#endif
    // 骨 and 龟 are drawn differently in the Japanese faces; the program shows neither.
    QTest::newRow("宋体, the program's text") << songti(18, true) << u"花生施肥"_s << ownSong;
    QTest::newRow("宋体, a date") << songti(16, true) << u"2026-03-01"_s << ownSong;
    QTest::newRow("宋体, typed") << songti(18) << u"骨龟"_s << typedSong;
    QTest::newRow("宋体 bold, typed") << songti(18, true) << u"骨龟"_s << typedSong;
    QTest::newRow("黑体, the program's text") << heiti(12, true) << u"资助"_s << ownHei;
    QTest::newRow("黑体, typed") << heiti(12, true) << u"骨龟"_s << typedHei;
    QTest::newRow("Qt's own texts, typed") << QApplication::font() << u"骨龟"_s << qtOwn;
}

void TestFonts::everyCharacterInSimplifiedChineseFaces() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(QStringList, faces);
    const QStringList drawing = facesDrawing(text, font);
    QCOMPARE(drawing.size(), 1);
    QVERIFY2(faces.contains(drawing.first()), qPrintable(drawing.first()));
}

void TestFonts::shortConfigurationDrawsLikeTheSystems_data() {
#ifdef Q_OS_WIN
    QSKIP("fontconfig is not used on Windows: the program sets up no font configuration there");
#else
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    for (const QString& family : {u"Ostrevan Song"_s, u"Ostrevan Hei"_s, u"Noto Serif CJK SC"_s,
                                  u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s})
        for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD})
            QTest::addRow("%s %d", qPrintable(family), weight) << family << weight;
#endif
}

// The system's whole configuration, read as fontconfig reads it when left to itself, with the
// program's faces added, against the configuration the program set before the application.
void TestFonts::shortConfigurationDrawsLikeTheSystems() {
#ifndef Q_OS_WIN
    QFETCH(QString, family);
    QFETCH(int, weight);
    // A family that is not installed is matched by the substitutes the short configuration
    // leaves out; the program asks for none such.
    if (!QFontDatabase::families().contains(family))
        QSKIP("not installed");
    FcConfig* whole = FcInitLoadConfigAndFonts();
    QVERIFY(whole);
    for (const QString& file : QDir(facesFolder).entryList({u"*.otf"_s}))
        FcConfigAppFontAddFile(whole,
                               reinterpret_cast<const FcChar8*>(
                                   QFile::encodeName(facesFolder + u'/' + file).constData()));
    for (const double size : {16.0, 24.0, 48.0}) {
        FcPattern* own = matchOf(nullptr, family, weight, size);
        FcPattern* system = matchOf(whole, family, weight, size);
        QVERIFY(own && system);
        // The user's file is read.
        QCOMPARE(integerOf(own, FC_RGBA), FC_RGBA_RGB);
        QCOMPARE(integerOf(own, FC_LCD_FILTER), FC_LCD_LIGHT);
        QCOMPARE(drawingOf(own), drawingOf(system));
        FcPatternDestroy(own);
        FcPatternDestroy(system);
    }
    FcConfigDestroy(whole);
#endif
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    QDir(home.path()).mkpath(u"fontconfig"_s);
    QFile file(home.filePath(u"fontconfig/fonts.conf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(userFile) < 0)
        return 1;
    file.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    beforeApplication();
    QApplication application(argc, argv);
    withApplication(application);
    TestFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
