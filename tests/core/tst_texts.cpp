/*
 * Pins the layout and the telling details of the program's texts without repeating them whole.
 * Small helpers reduce a text to a string of line kinds, a number of blanks or a list of line
 * openings, and the table tests compare that with the value in each row; fragments and
 * placeholders are counted directly. The tables overlap, so one edit can touch several: an added
 * line alters the layout string and may shift a line index. The last test takes all program texts
 * together and compares their symbols with the list named for the window.
 */
#include "advice/texts.h"
#include "advice/topics.h"
#include "util/programtexts.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ostrevan;

namespace {

// One letter per line, so a table row can state a text's layout without repeating its words:
// e empty, b blanks only, i an item behind exactly four blanks, h a line at the left edge,
// x any other indentation (the hand-centred titles).
QChar lineKind(const QString& line) {
    if (line.isEmpty())
        return u'e';
    // trimmed() strips every kind of white space, so a line of full-width blanks counts as b too.
    if (line.trimmed().isEmpty())
        return u'b';
    // at(4) is in range because the two checks above leave only lines with some character that is
    // not blank: behind four leading blanks there must be a fifth character. Without them a line
    // of exactly four blanks would be read past its end.
    if (line.startsWith(u"    "_s) && !line.at(4).isSpace())
        return u'i';
    if (!line.at(0).isSpace())
        return u'h';
    // Reached with one to three blanks, with five or more, or with other white space at the start,
    // such as a tab or a full-width blank.
    return u'x';
}

// split keeps empty parts, so a leading break gives an e at the start, and blanks after the last
// break give a b at the end. A break, two items and a closing indented line without words become
// eiib.
QString layoutOf(const QString& text) {
    QString layout;
    for (const QString& line : text.split(u'\n'))
        layout += lineKind(line);
    return layout;
}

// Leading blanks of a line counted from the start, or from the end when the index is negative.
int leadingBlanks(const QString& text, int lineIndex) {
    const QStringList lines = text.split(u'\n');
    // A text splits into at least one line, so 0 and -1 are valid for any text; other indices must
    // lie within it, since at() has no fallback. With 18 lines, -1 becomes 17.
    const QString line = lines.at(lineIndex < 0 ? lines.size() + lineIndex : lineIndex);
    int count = 0;
    // Only the plain blank counts here, while lineKind accepts any white space, so a full-width
    // blank ends the run. The size check stops the loop on lines made of blanks only, such as the
    // closing ones.
    while (count < line.size() && line.at(count) == u' ')
        ++count;
    return count;
}

// The candidates that open a line (after its indentation), in the order of the lines.
QStringList lineOpenings(const QString& text, const QStringList& candidates) {
    QStringList found;
    for (const QString& line : text.split(u'\n')) {
        const QString content = line.trimmed();
        for (const QString& candidate : candidates) {
            // There is no break after a match: a line that opens with two candidates adds both,
            // and a heading that opens two lines is added twice. A missing, repeated or displaced
            // heading therefore changes the result.
            if (content.startsWith(candidate))
                found << candidate;
        }
    }
    return found;
}

// The entries the help gives the buttons: "1.选地整地" to "14.茎叶利用", as the window shows them.
QStringList numberedButtons() {
    QStringList entries;
    for (const TopicRow& topic : topicTable()) {
        // The number comes from the entries collected so far, so topics placed elsewhere use up no
        // number and the buttons count 1, 2, 3 without gaps, in table order.
        if (topic.place == TopicPlace::Button)
            entries << QString::number(entries.size() + 1) + u'.' + topic.caption;
    }
    return entries;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void layout_data();
    void layout();
    void blankRuns_data();
    void blankRuns();
    void placeholders_data();
    void placeholders();
    void telltaleFragments_data();
    void telltaleFragments();
    void headingsInOrder_data();
    void headingsInOrder();
    void aboutEndsWithSponsorLine();
    void sponsorLineForm();
    void symbolCharactersAreTheTexts();
};

void TestTexts::layout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("notice for rice: one bare line") << texts::noticeRiceTemplate() << u"h"_s;
    QTest::newRow("notice for other crops: one bare line")
        << texts::noticeOtherTemplate() << u"h"_s;
    QTest::newRow("welcome: one indented line") << texts::welcomeTemplate() << u"i"_s;
    QTest::newRow("seed amount: one indented line") << texts::seedAmountTemplate() << u"i"_s;
    // The leading e is the break the text starts with, the final b the indentation left after its
    // last break; between them stands one i per item, here five.
    QTest::newRow("site for rice: five items") << texts::siteRice() << u"eiiiiib"_s;
    QTest::newRow("site for other crops: seven items") << texts::siteOther() << u"eiiiiiiib"_s;
    QTest::newRow("rotation for rice") << texts::rotationPattern(Crop::Rice) << u"eiib"_s;
    QTest::newRow("rotation for sugarcane") << texts::rotationPattern(Crop::Sugarcane) << u"eiib"_s;
    QTest::newRow("planting for rice") << texts::plantingRice() << u"eiiib"_s;
    QTest::newRow("planting for other crops") << texts::plantingOther() << u"eiiib"_s;
    QTest::newRow("fertiliser band A") << texts::fertiliserBandA() << u"eiiiib"_s;
    QTest::newRow("fertiliser with phosphate")
        << texts::fertiliserWithPhosphateTemplate() << u"eiiiib"_s;
    QTest::newRow("variety choice") << texts::varietyChoice() << u"eiib"_s;
    QTest::newRow("seed treatment") << texts::seedTreatment() << u"eiib"_s;
    QTest::newRow("sowing technique") << texts::sowingTechnique() << u"eiiiiib"_s;
    QTest::newRow("weed control: five lines, all indented") << texts::weedControl() << u"eiiiiib"_s;
    QTest::newRow("growth regulation") << texts::growthRegulation() << u"eiib"_s;
    QTest::newRow("water management: extra empty line") << texts::waterManagement() << u"eiieb"_s;
    QTest::newRow("disease and pests: two headings at the edge")
        << texts::diseaseAndPests() << u"ehiiiiihiib"_s;
    QTest::newRow("harvest") << texts::harvest() << u"eiib"_s;
    QTest::newRow("stem and leaf use") << texts::stemAndLeafUse() << u"eiib"_s;
    // The five h are the stage headings, and the x is the introduction, whose width is checked in
    // blankRuns_data.
    QTest::newRow("growth stages: no leading break, gaps in the seedling stage")
        << texts::growthStages() << u"xhihiieieihihihiib"_s;
    QTest::newRow("nutrition: centred title, source, blank line")
        << texts::nutrition() << u"exiiiib"_s;
    // Each of the fourteen pairs is a button's entry and its explanation; then come the fourth
    // heading and three pairs for the menu entries. A new button topic needs its lines in the
    // help, another pair here and a higher count in telltaleFragments_data.
    QTest::newRow("help: ends on its last sentence")
        << texts::help() << u"exhihihi"_s + u"ii"_s.repeated(14) + u"h"_s + u"ii"_s.repeated(3);
    QTest::newRow("about: nine bare lines between two breaks")
        << texts::aboutTemplate() << u"ehhhhhhhhhe"_s;
}

void TestTexts::layout() {
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // On a mismatch both strings are printed, and the position of the first differing letter is
    // the index of the line to look at.
    QCOMPARE(layoutOf(text), expected);
}

// Gives exact widths where a layout letter is too coarse: x stands for 17, 28 and 44 blanks alike,
// and b for 4 as well as 12.
void TestTexts::blankRuns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineIndex");
    QTest::addColumn<int>("expected");

    QTest::newRow("growth stages introduction") << texts::growthStages() << 0 << 17;
    QTest::newRow("growth stages closing line") << texts::growthStages() << -1 << 4;
    QTest::newRow("nutrition title") << texts::nutrition() << 1 << 28;
    QTest::newRow("nutrition closing line") << texts::nutrition() << -1 << 12;
    QTest::newRow("help title") << texts::help() << 1 << 44;
    QTest::newRow("help first heading at the edge") << texts::help() << 2 << 0;
    // Index 7 is the second h in the layout ehiiiiihiib, so a line added among the diseases moves
    // it.
    QTest::newRow("disease second heading at the edge") << texts::diseaseAndPests() << 7 << 0;
    QTest::newRow("site closing line") << texts::siteOther() << -1 << 4;
    QTest::newRow("water closing line") << texts::waterManagement() << -1 << 4;
}

void TestTexts::blankRuns() {
    QFETCH(QString, text);
    QFETCH(int, lineIndex);
    QFETCH(int, expected);

    QCOMPARE(leadingBlanks(text, lineIndex), expected);
}

// Each function named Template is expected to hold at least one placeholder, and each other text
// in the table none.
void TestTexts::placeholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("welcome: the title") << texts::welcomeTemplate() << 1;
    QTest::newRow("notice for rice: the crop twice") << texts::noticeRiceTemplate() << 2;
    QTest::newRow("notice for other crops: the crop twice") << texts::noticeOtherTemplate() << 2;
    QTest::newRow("seed amount: the kilograms") << texts::seedAmountTemplate() << 1;
    QTest::newRow("fertiliser with phosphate: the kilograms only")
        << texts::fertiliserWithPhosphateTemplate() << 1;
    QTest::newRow("fertiliser band A: none") << texts::fertiliserBandA() << 0;
    QTest::newRow("about: title and registration number") << texts::aboutTemplate() << 2;
    QTest::newRow("sponsor line: none") << texts::sponsorLine() << 0;
    QTest::newRow("site for rice: none") << texts::siteRice() << 0;
    QTest::newRow("rotation for sesame: none") << texts::rotationPattern(Crop::Sesame) << 0;
    QTest::newRow("planting for other crops: none") << texts::plantingOther() << 0;
    QTest::newRow("disease and pests: none") << texts::diseaseAndPests() << 0;
    QTest::newRow("growth stages: none") << texts::growthStages() << 0;
    QTest::newRow("nutrition: none") << texts::nutrition() << 0;
    QTest::newRow("help: none") << texts::help() << 0;
}

void TestTexts::placeholders() {
    QFETCH(QString, text);
    QFETCH(int, expected);

    // Only the bare pair of braces counts; a number or a blank between them would make the count
    // too low.
    QCOMPARE(text.count(u"{}"_s), expected);
}

// Counts are exact: 1 demands that the fragment occurs and is not repeated, 0 that it is absent. A
// fragment that starts with a break and four blanks is tied to the start of an item, one that ends
// with a break to the end of a line.
void TestTexts::telltaleFragments_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<int>("expected");

    QTest::newRow("rice site: ASCII colon and semicolon in the plot size")
        << texts::siteRice() << u"\n    地块大小:宜大于1亩，适合农机操作;\n"_s << 1;
    QTest::newRow("other site: ASCII colon and semicolon in the plot size")
        << texts::siteOther() << u"\n    地块大小:宜大于1亩，适合农机操作;\n"_s << 1;
    QTest::newRow("rice site: no slope item") << texts::siteRice() << u"地块坡度"_s << 0;
    QTest::newRow("sugarcane: mixed digits in the years")
        << texts::rotationPattern(Crop::Sugarcane) << u"4～５年"_s << 1;
    QTest::newRow("sugarcane: mixed digits in the seasons")
        << texts::rotationPattern(Crop::Sugarcane) << u"1～２季"_s << 1;
    // One row per crop in the table, so a new crop is checked without a change here. addRow
    // formats the row's name at once, which matters because the buffer behind qPrintable lives
    // only until the end of the statement.
    for (const CropRow& row : cropTable()) {
        QTest::addRow("the pattern of %s names its crop", qPrintable(row.name))
            << texts::rotationPattern(row.crop) << row.name + u"花生轮作模式有："_s << 1;
    }
    // Together with the next row this tells the two planting texts apart: 15 to 25 here, 25 to 30
    // there, so exchanging them fails both rows.
    QTest::newRow("rice planting: lower ridge")
        << texts::plantingRice() << u"垄面高15 ㎝～25 ㎝；"_s << 1;
    QTest::newRow("other planting: higher ridge")
        << texts::plantingOther() << u"垄面高25 ㎝～30 ㎝；"_s << 1;
    QTest::newRow("band A: subscript five in the formula")
        << texts::fertiliserBandA() << u"N-P₂O₅-K₂O=15-15-15"_s << 1;
    QTest::newRow("band A: no calcium-magnesium phosphate")
        << texts::fertiliserBandA() << u"钙镁磷肥"_s << 0;
    QTest::newRow("phosphate bands: subscript five in the formula")
        << texts::fertiliserWithPhosphateTemplate() << u"N-P₂O₅-K₂O=15-15-15"_s << 1;
    QTest::newRow("phosphate bands: amount before its unit")
        << texts::fertiliserWithPhosphateTemplate() << u"应施用{} ㎏优等品钙镁磷肥"_s << 1;
    QTest::newRow("seed amount: kilogram sign after the amount")
        << texts::seedAmountTemplate() << u"{}㎏。"_s << 1;
    QTest::newRow("sowing: full-width digits in the furrow depth")
        << texts::sowingTechnique() << u"５㎝～６㎝"_s << 1;
    QTest::newRow("water: ASCII colon in the heading")
        << texts::waterManagement() << u"\n    保持土壤湿润:"_s << 1;
    QTest::newRow("stems: ratio colon after the fodder heading")
        << texts::stemAndLeafUse() << u"\n    作青饲料\u2236"_s << 1;
    // U+2236 looks much like a colon, so it is written as an escape; a real colon in its place
    // would lower the count.
    QTest::newRow("disease: ratio sign in the slurry ratios")
        << texts::diseaseAndPests() << u"\u2236"_s << 2;
    // A count of 0 would also hold with no space at all before the unit, so the next row asks for
    // U+2005 between 160 and g.
    QTest::newRow("disease: no plain blank before a gram unit")
        << texts::diseaseAndPests() << u" g"_s << 0;
    QTest::newRow("disease: four-per-em space before grams")
        << texts::diseaseAndPests() << u"160\u2005g"_s << 1;
    QTest::newRow("disease: only the nematode dose has an ASCII percent")
        << texts::diseaseAndPests() << u"%"_s << 1;
    // The five diseases and two pests end this way and the two headings do not, which gives 7 and
    // not 9.
    QTest::newRow("disease: seven items all end with a full stop")
        << texts::diseaseAndPests() << u"。\n"_s << 7;
    QTest::newRow("growth stages: the source line")
        << texts::growthStages() << u"\n    （引自《中国花生栽培学》）\n"_s << 1;
    QTest::newRow("nutrition: the source line")
        << texts::nutrition() << u"\n    （引自《中国花生栽培学》）\n"_s << 1;
    QTest::newRow("help: every button entry explained")
        << texts::help() << u"\n    单击该按钮，"_s << 14;
}

void TestTexts::telltaleFragments() {
    QFETCH(QString, text);
    QFETCH(QString, fragment);
    QFETCH(int, expected);

    QCOMPARE(text.count(fragment), expected);
}

// Headings stand in the order of the text and keep their punctuation where it separates them: 播种：
// does not match a line that opens with 播种时间：. Lines that open with none of the listed headings
// are passed over, so a new heading must be added here to be checked.
void TestTexts::headingsInOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("headings");

    QTest::newRow("seed treatment")
        << texts::seedTreatment() << QStringList{u"剥壳："_s, u"包衣："_s};
    QTest::newRow("sowing technique")
        << texts::sowingTechnique()
        << QStringList{u"播种时间："_s, u"适墒播种："_s, u"开播种沟："_s, u"播种："_s, u"覆土："_s};
    QTest::newRow("weed control") << texts::weedControl()
                                  << QStringList{u"封闭除草："_s, u"1、"_s, u"2、"_s,
                                                 u"生育期除草："_s};
    QTest::newRow("water management")
        << texts::waterManagement() << QStringList{u"保持土壤湿润:"_s};
    QTest::newRow("disease and pests")
        << texts::diseaseAndPests()
        << QStringList{u"一、常见病害及防治"_s, u"叶斑病："_s, u"锈病："_s,
                       u"白绢病："_s,           u"根腐病："_s, u"根线虫病："_s,
                       u"二、常见虫害及防治"_s, u"蚜虫："_s,   u"斜纹夜蛾："_s};
    QTest::newRow("harvest") << texts::harvest() << QStringList{u"收获时间："_s, u"收获方式："_s};
    QTest::newRow("stem and leaf use")
        << texts::stemAndLeafUse() << QStringList{u"茎叶还田："_s, u"作青饲料\u2236"_s};
    QTest::newRow("growth stages") << texts::growthStages()
                                   << QStringList{u"一、种子发芽出苗期"_s,
                                                  u"二、幼苗期"_s,
                                                  u"（1）主要结果枝已经形成\u2236"_s,
                                                  u"（2）大批花芽分化完毕\u2236"_s,
                                                  u"（3）大量根系发生\u2236"_s,
                                                  u"三、开花下针期"_s,
                                                  u"四、结荚期"_s,
                                                  u"五、饱果成熟期"_s};
    QTest::newRow("help sections")
        << texts::help()
        << QStringList{u"一、主要功能"_s, u"二、输入参数"_s, u"三、查询花生栽培技术要点"_s,
                       u"四、在菜单栏上查阅花生科学知识、帮助等"_s};
    // These headings are built from the topic table, so a renamed or moved button fails this row
    // until the help follows.
    QTest::newRow("help button entries in button order") << texts::help() << numberedButtons();
    QTest::newRow("help menu entries") << texts::help()
                                       << QStringList{u"1、营养特点"_s, u"2、生长发育时期"_s,
                                                      u"3、查阅帮助、关于信息和退出程序"_s};
    QTest::newRow("about labels") << texts::aboutTemplate()
                                  << QStringList{u"软件名称："_s, u"简称："_s, u"版本号："_s,
                                                 u"完成时间："_s, u"编程："_s, u"工作单位："_s,
                                                 u"联系方式："_s};
}

void TestTexts::headingsInOrder() {
    QFETCH(QString, text);
    QFETCH(QStringList, headings);

    // The same list serves as candidates and as expected result, so the comparison covers
    // presence, number and order at once.
    QCOMPARE(lineOpenings(text, headings), headings);
}

void TestTexts::aboutEndsWithSponsorLine() {
    // The text ends with a break, so split yields an empty last part and the last written line is
    // at size() - 2. The unfilled template can be compared because the sponsor line holds no
    // placeholder.
    const QStringList lines = texts::aboutTemplate().split(u'\n');
    QCOMPARE(lines.at(lines.size() - 2), texts::sponsorLine());
}

// Funding bodies, full-width colon, programme with 资助, the English in brackets, a full stop.
void TestTexts::sponsorLineForm() {
    // The character classes shut out further full-width colons and brackets before the English
    // part: A：B资助（Supported by C）。 matches, while a second colon before 资助 does not.
    static const QRegularExpression form(
        u"^[^：（）]+：[^：（）]+资助（Supported by [^（）]+）。$"_s);
    QVERIFY2(form.match(texts::sponsorLine()).hasMatch(), qPrintable(texts::sponsorLine()));
}

// The symbols named for the window are exactly those of every text the program shows.
void TestTexts::symbolCharactersAreTheTexts() {
    QSet<uint> used;
    for (const QString& text : testing::programTexts()) {
        // toUcs4 joins surrogate pairs, so a symbol outside the basic plane is one entry and not
        // two halves.
        for (const uint c : text.toUcs4()) {
            // Leaves out ASCII and the main block of Chinese characters, U+4E00 to U+9FFF. Thus 花
            // (U+82B1) is skipped, while ㎏ (U+338F), the subscript ₂ (U+2082) and the full-width
            // colon (U+FF1A) are kept.
            if (c >= 0x80 && !(c >= 0x4E00 && c <= 0x9FFF))
                used.insert(c);
        }
    }
    QSet<uint> named;
    const QList<uint> symbols = texts::symbolCharacters().toUcs4();
    for (const uint c : symbols)
        named.insert(c);
    // A set drops duplicates, so a symbol named twice makes it smaller than the list; the
    // comparison of the sets below could not show that.
    QCOMPARE(named.size(), symbols.size());
    const auto listed = [](const QSet<uint>& set) {
        QStringList hex;
        for (const uint c : set)
            hex << QString::number(c, 16);
        // QSet has no fixed order, so sorting keeps the message the same from run to run. The
        // order is that of text, not of value: b7 comes after 338f.
        hex.sort();
        return hex.join(u' ');
    };
    // Equality works both ways: a symbol must be named once a text shows it, and must leave the
    // list when the last text using it drops it.
    QVERIFY2(used == named, qPrintable(u"shown but not named: "_s + listed(used - named) +
                                       u"; named but not shown: "_s + listed(named - used)));
}

// This main creates no GUI application, so the test runs without a display. The moc file is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
