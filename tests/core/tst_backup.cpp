/*
 * Checks how a record of values becomes JSON text, how such text is read back, and how the file
 * around it is written and loaded. Each test pairs a slot that fills a table of rows with a slot
 * that runs once per row and compares the whole result with the expected one. An empty optional
 * stands for an unreadable record throughout, and differs from a list without values. The text
 * tests work in memory; the file tests build a fresh temporary folder for each row, so no row sees
 * what another left. The last test joins both halves: what the writer saves, the loader must give
 * back.
 */
#include "backup/backup.h"
#include "backup/backupfile.h"
#include "record/backuprecord.h"
#include "record/recordreader.h"
#include "util/dirlisting.h"
#include "util/fixtures.h"
#include "util/records.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrevan;

using MaybeBytes = std::optional<QByteArray>;
using MaybeValues = std::optional<QStringList>;
// The data tables carry their cells as QVariant, so a type used with addColumn and QFETCH has to
// be known to Qt's meta-type system.
Q_DECLARE_METATYPE(BackupValues)
Q_DECLARE_METATYPE(MaybeBytes)
Q_DECLARE_METATYPE(MaybeValues)

namespace QTest {

// QCOMPARE prints this text when a comparison fails and frees it with delete[], so the fixed word
// has to be copied by qstrdup rather than returned as a literal.
template <> char* toString(const MaybeBytes& bytes) {
    return bytes ? toString(bytes->left(80)) : qstrdup("nothing");
}

// Some rows hold values of a megabyte, so the joined text is cut to 200 characters. An empty list
// and a list of one empty text print alike here; the comparison itself still tells them apart.
template <> char* toString(const MaybeValues& values) {
    return values ? toString(values->join(QStringLiteral(" | ")).left(200)) : qstrdup("nothing");
}

} // namespace QTest

namespace {

// loadBackup is given a folder only, so this must be, letter for letter, the name it looks for
// there.
const QString fileName = QStringLiteral("Ostrevanbackdata.txt");
const QString keptName = QStringLiteral("Ostrevanbackdata.txt.unreadable-1");

using testing::defaultRecord;
using testing::fixture;
using testing::withVariety;

// A table cell must have exactly the type of its column, so a bare QStringList would be refused at
// run time. readAs({}) is a record read without values, not the empty optional of an unreadable
// one.
MaybeValues readAs(const QStringList& values) {
    return values;
}

// The encoder takes BackupValues while the decoder answers a list; the order is kept, because
// position alone tells the values apart.
QStringList listOf(const BackupValues& values) {
    return QStringList(values.begin(), values.end());
}

// An array nested `depth` deep, with nothing inside.
QByteArray nested(int depth) {
    // The innermost empty array counts as a level: nested(3) is [[[]]].
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

QString unit(char16_t c) {
    return QString(QChar(c));
}

// Creates a file, or a folder when the name ends with a slash; extends the file with zeros up
// to a size when one is given.
bool create(const QDir& dir, const QString& name, const QByteArray& content, qint64 size = -1) {
    // An empty name means that the row starts from an empty folder, which counts as success.
    if (name.isEmpty())
        return true;
    // The slash only marks the kind of entry and is cut off; the content is ignored for a folder.
    if (name.endsWith(u'/'))
        return dir.mkdir(name.chopped(1));
    QFile file(dir.filePath(name));
    // A short write counts as a failure, so that a row never runs on a truncated input. The file
    // is closed, and its buffer flushed, when it goes out of scope, before the caller reads the
    // folder.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           (size < 0 || file.resize(size));
}

// Plays a writer that breaks off after some bytes have reached the file: of "new" it writes 3 / 2
// = 1 byte and then reports failure. The rows that use it check that this byte is seen nowhere.
bool failHalfway(QIODevice& file, const QByteArray& bytes) {
    file.write(bytes.left(bytes.size() / 2));
    return false;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls the slot with the
// same name plus _data first, to fill the table. A renamed test must therefore take its _data slot
// with it.
class TestBackup : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void encodeJsonString_data();
    void encodeJsonString();
    void encodeBackup_data();
    void encodeBackup();
    void decodeBackup_data();
    void decodeBackup();
    void handWrittenNumber_data();
    void handWrittenNumber();
    void roundTrip_data();
    void roundTrip();
    void writeFileAtomically_data();
    void writeFileAtomically();
    void loadBackup_data();
    void loadBackup();
    void savedRecordReadsBack_data();
    void savedRecordReadsBack();
};

// The expected texts are pure printable ASCII: whatever lies outside it is written as an escape,
// so the file reads the same in any encoding that contains ASCII.
void TestBackup::encodeJsonString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    // Of digits and letters only the ends of each range are given. Quote, backslash and slash are
    // missing here because they have rows of their own.
    QTest::newRow("printable ASCII as itself")
        << QStringLiteral(" !#$%&'()*+,-.09:;<=>?@AZ[]^_`az{|}~")
        << QByteArray(R"(" !#$%&'()*+,-.09:;<=>?@AZ[]^_`az{|}~")");
    QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("slash not escaped") << QStringLiteral("1/2") << QByteArray(R"("1/2")");
    QTest::newRow("short escapes") << QStringLiteral("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("NUL") << unit(0) << QByteArray(R"("\u0000")");
    QTest::newRow("other controls")
        << QStringLiteral("\u0001\u000b\u001f") << QByteArray(R"("\u0001\u000b\u001f")");
    // JSON would allow DEL to stand unescaped in a string; the encoder is held to escaping it all
    // the same.
    QTest::newRow("DEL") << QStringLiteral("\u007f") << QByteArray(R"("\u007f")");
    QTest::newRow("first beyond ASCII")
        << QStringLiteral("\u0080é") << QByteArray(R"("\u0080\u00e9")");
    QTest::newRow("CJK in lowercase hex")
        << QStringLiteral("花生") << QByteArray(R"("\u82b1\u751f")");
    QTest::newRow("last of the BMP") << unit(0xffff) << QByteArray(R"("\uffff")");
    QTest::newRow("byte order mark") << unit(0xfeff) << QByteArray(R"("\ufeff")");
    // U+1F95C less 0x10000 is 0xf95c. Its upper ten bits, 0x3e, added to 0xd800 give d83e, and its
    // lower ten, 0x15c, added to 0xdc00 give dd5c.
    QTest::newRow("emoji as surrogate pair")
        << QStringLiteral("\U0001F95C") << QByteArray(R"("\ud83e\udd5c")");
    QTest::newRow("last code point")
        << QStringLiteral("\U0010FFFF") << QByteArray(R"("\udbff\udfff")");
    // A lone half is replaced by U+FFFD instead of being escaped as it is, because the decoder
    // empties a value that holds an escaped surrogate without its partner. This way only one
    // character is lost, and the neighbouring letter stays.
    QTest::newRow("lone high surrogate") << unit(0xd83e) + u'a' << QByteArray(R"("\ufffda")");
    QTest::newRow("high surrogate at the end") << u'a' + unit(0xd83e) << QByteArray(R"("a\ufffd")");
    QTest::newRow("lone low surrogate") << unit(0xdd5c) << QByteArray(R"("\ufffd")");
    QTest::newRow("low before high")
        << unit(0xdd5c) + unit(0xd83e) << QByteArray(R"("\ufffd\ufffd")");
    // Only the first unit is alone. After replacing it the encoder must look at the second afresh,
    // as a possible start of a pair; skipping two units at once would break the emoji.
    QTest::newRow("two highs, then a low")
        << unit(0xd83e) + unit(0xd83e) + unit(0xdd5c) << QByteArray(R"("\ufffd\ud83e\udd5c")");
}

void TestBackup::encodeJsonString() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The namespace has to be written out: inside the class the plain name finds the slot, which
    // hides the function under test. The same holds for the other tests here.
    QCOMPARE(ostrevan::encodeJsonString(text), expected);
}

void TestBackup::encodeBackup_data() {
    QTest::addColumn<BackupValues>("values");
    QTest::addColumn<QString>("fixtureName");

    QTest::newRow("defaults, sown 1 March 2020")
        << defaultRecord() << QStringLiteral("default-2020.txt");
    QTest::newRow("variety with quote, backslash, slash, tab, DEL, CJK, emoji and NUL")
        << withVariety(QStringLiteral("a\"b\\c/d\te\u007f花\U0001F95C") + unit(0) + u'z')
        << QStringLiteral("hostile-variety.txt");
}

void TestBackup::encodeBackup() {
    QFETCH(BackupValues, values);
    QFETCH(QString, fixtureName);
    // The comparison covers keys, their order and the spacing. The decoder does not look at what
    // the keys say, so a changed key would go unnoticed by the round trip and shows only here.
    QCOMPARE(ostrevan::encodeBackup(values), fixture(fixtureName));
}

// The rows fall into three groups: records that read in full, records where one odd value comes
// back empty among intact neighbours, and bytes that are no JSON object and give nothing at all.
void TestBackup::decodeBackup_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MaybeValues>("expected");

    const MaybeValues unreadable;
    QStringList twelve;
    QByteArray twelveMembers = "{";
    // Builds {"k1": "1", ... "k12": "12"}, one member more than the decoder keeps, along with the
    // list of its values. Later rows chop off the closing brace to append members.
    for (int i = 1; i <= 12; ++i) {
        twelve << QString::number(i);
        twelveMembers += QByteArray(i > 1 ? ", " : "") + "\"k" + QByteArray::number(i) + "\": \"" +
                         QByteArray::number(i) + '"';
    }
    twelveMembers += '}';
    // A reader that called itself once per level could run out of stack on this one.
    const QByteArray deepArray = QByteArray(100000, '[') + QByteArray(100000, ']');

    QTest::newRow("the file of the defaults")
        << fixture(QStringLiteral("default-2020.txt")) << readAs(listOf(defaultRecord()));
    QTest::newRow("keys are not looked at") << QByteArray(R"({"x": "1", "y": "2"})")
                                            << readAs({QStringLiteral("1"), QStringLiteral("2")});
    // The value that stands first is answered first, whichever key it has; the decoder does not
    // sort values back by name.
    QTest::newRow("exchanged members exchange values")
        << QByteArray(R"({"\u6709\u6548\u6c2e": "93", "\u9762\u79ef": "50"})")
        << readAs({QStringLiteral("93"), QStringLiteral("50")});
    // The second "a" finds its key at the first place and overwrites "1" with "3"; it does not
    // open a third place.
    QTest::newRow("twice the same key: first place, last value")
        << QByteArray(R"({"a": "1", "b": "2", "a": "3"})")
        << readAs({QStringLiteral("3"), QStringLiteral("2")});
    QTest::newRow("white space around")
        << QByteArray("\r\n\t {\"a\":\"1\"} \n") << readAs({QStringLiteral("1")});
    QTest::newRow("the twelfth value is left out")
        << twelveMembers << readAs(twelve.first(backupValueCount));
    QTest::newRow("empty object") << QByteArray("{}") << readAs({});
    QTest::newRow("raw UTF-8") << QByteArray(R"({"a": "花生"})")
                               << readAs({QStringLiteral("花生")});
    // Two-byte forms start at U+0080. Anything lower written in two bytes would be overlong, which
    // a later row expects to be refused.
    QTest::newRow("raw UTF-8 of two bytes, the lowest")
        << QByteArray("{\"a\": \"\xc2\x80\"}") << readAs({unit(0x80)});
    QTest::newRow("raw UTF-8 of two bytes, e acute")
        << QByteArray("{\"a\": \"\xc3\xa9\"}") << readAs({unit(0xe9)});
    // U+10000 is the first character that needs two UTF-16 units, hence the pair d800 dc00 in the
    // expected text.
    QTest::newRow("raw UTF-8 of four bytes, the lowest")
        << QByteArray("{\"a\": \"\xf0\x90\x80\x80\"}") << readAs({unit(0xd800) + unit(0xdc00)});
    QTest::newRow("escapes in capital hexadecimal")
        << QByteArray(R"({"a": "\u82B1\u751F\u00CA"})") << readAs({QStringLiteral("花生Ê")});
    QTest::newRow("escaped NUL survives")
        << QByteArray(R"({"a": "x\u0000y"})") << readAs({u'x' + unit(0) + u'y'});
    // Null and the empty string both become the empty text. 2.50 loses its trailing zero, and -1e2
    // becomes -100.0 with a point, because an exponent makes it a double and not an integer.
    QTest::newRow("values that are not strings")
        << QByteArray(R"({"a": 1, "b": 2.50, "c": true, "d": null, "e": [1, "x"], )"
                      R"("f": {"g": null}, "h": -1e2, "i": ""})")
        << readAs({QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("true"), QString(),
                   QStringLiteral(R"([1,"x"])"), QStringLiteral(R"({"g":null})"),
                   QStringLiteral("-100.0"), QString()});

    QTest::newRow("value nested ten deep") << QByteArray(R"({"a": [[[[[[[[[[1]]]]]]]]]]})")
                                           << readAs({QStringLiteral("[[[[[[[[[[1]]]]]]]]]]")});
    QTest::newRow("value nested to the limit keeps its text")
        << QByteArray(R"({"a": )") + nested(recordNestingLimit) + '}'
        << readAs({QString::fromLatin1(nested(recordNestingLimit))});
    // Strings inside an array are escaped anew, but less strictly than encodeJsonString does: the
    // slash, DEL and the CJK character stand as themselves. -0 is an integer and loses its sign.
    // 18446744073709551615 is 2^64 - 1 and stays exact, while the number one above it no longer
    // fits and becomes a double.
    QTest::newRow("strings, numbers and literals inside an array, written compact")
        << QByteArray(
               R"({"a": [ "q\"\\\/\b\u0001\u007f花", 0, -0, 1.0, 1E+2, 18446744073709551615, )"
               R"(18446744073709551616, false, null, {} , [ ] ]})")
        << readAs({QString::fromUtf8(R"(["q\"\\/\b\u0001)") + unit(0x7f) +
                   QString::fromUtf8(R"(花",0,0,1.0,100.0,18446744073709551615,)"
                                     R"(1.8446744073709552e+19,false,null,{},[]])")});
    QTest::newRow("byte order mark before the object")
        << QByteArray("\xef\xbb\xbf{\"a\": \"1\"}") << readAs({QStringLiteral("1")});
    QTest::newRow("escaped surrogate pair is one character")
        << QByteArray(R"({"a": "\ud83e\udd5c"})") << readAs({QStringLiteral("\U0001F95C")});
    // "k12" repeats a key that was already left out, so its new value is dropped too, while "k3"
    // is among those kept. The result is 1, 2, y and then eight values, 4 to 11.
    QTest::newRow("a key after eleven others is left out, a repeat of the third updates it")
        << twelveMembers.chopped(1) + R"(, "k12": "x", "k3": "y"})"
        << readAs(twelve.first(2) + QStringList{QStringLiteral("y")} + twelve.mid(3, 8));
    // If both lone surrogates were decoded to the same replacement character, all three members
    // would share one key and only "3" would be left.
    QTest::newRow("keys told apart by their escaped surrogates")
        << QByteArray(R"({"\ud800": "1", "\ud801": "2", "\ud800": "3"})")
        << readAs({QStringLiteral("3"), QStringLiteral("2")});

    // An odd value spoils itself only: it becomes the empty text, its neighbours stay.
    const auto odd = [](const char* value) {
        // The value is inserted as raw JSON, so a string has to bring its own quotes. Members
        // before and after it show that reading goes on behind the odd value.
        return QByteArray(R"({"a": "1", "b": )") + value + R"(, "c": "3"})";
    };
    const MaybeValues oddInMiddle = readAs({QStringLiteral("1"), QString(), QStringLiteral("3")});
    QTest::newRow("odd: number too large for a double") << odd("1e400") << oddInMiddle;
    // A number that would shrink to nothing counts as out of range as well: the row expects the
    // empty text and not a zero.
    QTest::newRow("odd: number too small for a double") << odd("-1e-400") << oddInMiddle;
    QTest::newRow("odd: integer of four hundred digits")
        << odd(QByteArray(400, '9').constData()) << oddInMiddle;
    QTest::newRow("odd: escaped lone high surrogate") << odd(R"("x\ud800")") << oddInMiddle;
    QTest::newRow("odd: escaped lone low surrogate") << odd(R"("\udc00x")") << oddInMiddle;
    QTest::newRow("odd: high surrogate before another escape")
        << odd(R"("\ud800\u0041")") << oddInMiddle;
    // The two halves pair up only when one escape directly follows the other; a character in
    // between, escaped or raw, leaves both alone.
    QTest::newRow("odd: high surrogate, a short escape, then a low one")
        << odd(R"("\ud800\n\udc00")") << oddInMiddle;
    QTest::newRow("odd: high surrogate, raw UTF-8, then a low one")
        << odd("\"\\ud800\xc3\xa9\\udc00\"") << oddInMiddle;
    // An odd part inside an array or object empties the whole top-level value: the 1 beside it is
    // lost too.
    QTest::newRow("odd: lone surrogate inside an array") << odd(R"([1, "\ud800"])") << oddInMiddle;
    // A key inside a value belongs to that value's text and so spoils it, whereas the keys of the
    // record itself may hold lone surrogates, as a row above shows.
    QTest::newRow("odd: lone surrogate in a key inside an object")
        << odd(R"({"\udfff": 1})") << oddInMiddle;
    QTest::newRow("odd: too large a number inside an object")
        << odd(R"({"x": [1e999]})") << oddInMiddle;
    QTest::newRow("odd: one level deeper than the limit")
        << odd(nested(recordNestingLimit + 1).constData()) << oddInMiddle;
    QTest::newRow("odd: a hundred thousand deep") << odd(deepArray.constData()) << oddInMiddle;
    // The later value counts even when it is odd; the readable "2" before it is not kept as a
    // fallback.
    QTest::newRow("odd: the last of two values of a key")
        << QByteArray(R"({"a": "1", "b": "2", "b": 1e400})")
        << readAs({QStringLiteral("1"), QString()});
    QTest::newRow("odd value after the eleventh changes nothing")
        << twelveMembers.chopped(1) + R"(, "k12": 1e400})"
        << readAs(twelve.first(backupValueCount));

    // From here on the syntax itself is broken, and that costs the whole record: nothing is
    // answered, not even the members read before the error.
    QTest::newRow("empty") << QByteArray() << unreadable;
    QTest::newRow("white space only") << QByteArray(" \n") << unreadable;
    QTest::newRow("array") << QByteArray(R"(["50", "93"])") << unreadable;
    QTest::newRow("string") << QByteArray(R"("50")") << unreadable;
    QTest::newRow("number") << QByteArray("50") << unreadable;
    QTest::newRow("null") << QByteArray("null") << unreadable;
    QTest::newRow("plain text") << QByteArray("area=50") << unreadable;
    QTest::newRow("cut short") << QByteArray(R"({"a": "1", "b": )") << unreadable;
    QTest::newRow("something after the object") << QByteArray(R"({"a": "1"} x)") << unreadable;
    QTest::newRow("two objects") << QByteArray("{}{}") << unreadable;
    QTest::newRow("trailing comma") << QByteArray(R"({"a": "1",})") << unreadable;
    QTest::newRow("comment") << QByteArray("{} // saved") << unreadable;
    QTest::newRow("single quotes") << QByteArray("{'a': '1'}") << unreadable;
    // JSON allows no raw control character below 0x20 inside a string; a line break has to be
    // escaped.
    QTest::newRow("raw line break in a string") << QByteArray("{\"a\": \"1\n2\"}") << unreadable;
    QTest::newRow("invalid UTF-8 in a string") << QByteArray("{\"a\": \"\xff\xfe\"}") << unreadable;
    QTest::newRow("escape of an unknown letter") << QByteArray(R"({"a": "\x41"})") << unreadable;
    QTest::newRow("short unicode escape") << QByteArray(R"({"a": "\u41"})") << unreadable;
    QTest::newRow("unicode escape with a letter past f")
        << QByteArray(R"({"a": "\u00g1", "b": "2"})") << unreadable;
    QTest::newRow("unicode escape with a letter past F")
        << QByteArray(R"({"a": "\u00G1", "b": "2"})") << unreadable;
    QTest::newRow("overlong UTF-8") << QByteArray("{\"a\": \"\xc0\xaf\"}") << unreadable;
    // The bytes ed a0 80 would spell U+D800, which UTF-8 forbids. Written as an escape the same
    // surrogate only spoils its value; as raw bytes it makes the file unreadable.
    QTest::newRow("surrogate written in UTF-8")
        << QByteArray("{\"a\": \"\xed\xa0\x80\"}") << unreadable;
    QTest::newRow("leading zero") << QByteArray(R"({"a": 01})") << unreadable;
    QTest::newRow("point without digits") << QByteArray(R"({"a": 1.})") << unreadable;
    QTest::newRow("plus sign") << QByteArray(R"({"a": +1})") << unreadable;
    QTest::newRow("literal cut short") << QByteArray(R"({"a": tru})") << unreadable;
    QTest::newRow("capital literal") << QByteArray(R"({"a": True})") << unreadable;
    QTest::newRow("missing colon") << QByteArray(R"({"a" "1"})") << unreadable;
    QTest::newRow("key that is no string") << QByteArray(R"({a: "1"})") << unreadable;
    QTest::newRow("trailing comma in a nested array") << QByteArray(R"({"a": [1,]})") << unreadable;
    QTest::newRow("first key without its colon in a nested object")
        << QByteArray(R"({"a": {"x", "b": "2"})") << unreadable;
    QTest::newRow("later key without its colon in a nested object")
        << QByteArray(R"({"a": {"x": 1, "y", "b": "2"})") << unreadable;
    QTest::newRow("array closed by a brace") << QByteArray(R"({"a": [1}})") << unreadable;
    QTest::newRow("broken byte order mark") << QByteArray("\xef\xbb{}") << unreadable;
    // The values wanted are complete long before the error, yet the reader must check the text to
    // its end before it answers.
    QTest::newRow("syntax error after the eleventh value")
        << twelveMembers.chopped(1) + R"(, "k13": [})" << unreadable;
    // The length is given because the bytes start with a NUL, at which a length found by the
    // constructor would stop, leaving an empty array. The next row needs it for its NUL at the
    // end.
    QTest::newRow("binary") << QByteArray("\x00\x01\x7f\xc3", 4) << unreadable;
    QTest::newRow("NUL after the object") << QByteArray("{}\0", 3) << unreadable;
    // Passing the nesting limit only spoils a value; what makes this record unreadable is that the
    // brackets never close.
    QTest::newRow("a hundred thousand brackets never closed")
        << QByteArray(R"({"a": )") + QByteArray(100000, '[') << unreadable;
}

void TestBackup::decodeBackup() {
    QFETCH(QByteArray, bytes);
    QFETCH(MaybeValues, expected);
    QCOMPARE(ostrevan::decodeBackup(bytes), expected);
}

// A number in a file written by hand or by another program: an integer as it is written, a
// double as the shortest text that reads back to it, in exponent form from 1e16 up and below 1e-4.
void TestBackup::handWrittenNumber_data() {
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1e23") << QByteArray("1e23") << QStringLiteral("1e+23");
    // Both spellings round to the double 99999999999999991611392, and the shortest text that reads
    // back to it is 1e+23.
    QTest::newRow("the same double written long")
        << QByteArray("9.999999999999999e22") << QStringLiteral("1e+23");
    QTest::newRow("8.41e21") << QByteArray("8.41e21") << QStringLiteral("8.41e+21");
    QTest::newRow("negative") << QByteArray("-8.41e21") << QStringLiteral("-8.41e+21");
    QTest::newRow("fifteen digits, tiny")
        << QByteArray("2.05331583864201e-43") << QStringLiteral("2.05331583864201e-43");
    QTest::newRow("1e16 in exponent form") << QByteArray("1e16") << QStringLiteral("1e+16");
    // Above 2^53 doubles of this size lie 2 apart, so this is the last one before 1e16, where the
    // exponent form begins.
    QTest::newRow("just below 1e16 written out")
        << QByteArray("9999999999999998.0") << QStringLiteral("9999999999999998.0");
    QTest::newRow("1e15 written out") << QByteArray("1e15") << QStringLiteral("1000000000000000.0");
    QTest::newRow("integral double")
        << QByteArray("123456789012345.0") << QStringLiteral("123456789012345.0");
    QTest::newRow("1e-4 written out") << QByteArray("1e-4") << QStringLiteral("0.0001");
    QTest::newRow("0.0001 as it is") << QByteArray("0.0001") << QStringLiteral("0.0001");
    QTest::newRow("0.00001 in exponent form") << QByteArray("0.00001") << QStringLiteral("1e-05");
    QTest::newRow("negative, below 1e-4") << QByteArray("-4.35E-5") << QStringLiteral("-4.35e-05");
    QTest::newRow("three exponent digits")
        << QByteArray("1.7976931348623157e308") << QStringLiteral("1.7976931348623157e+308");
    // The stored value is nearer to 4.94e-324, but one digit is enough to find it again.
    QTest::newRow("smallest subnormal") << QByteArray("5e-324") << QStringLiteral("5e-324");
    QTest::newRow("seventeen digits")
        << QByteArray("0.30000000000000004") << QStringLiteral("0.30000000000000004");
    QTest::newRow("trailing zeros dropped") << QByteArray("2.50") << QStringLiteral("2.5");
    QTest::newRow("exponent of a whole number") << QByteArray("1E+2") << QStringLiteral("100.0");
    QTest::newRow("exponent below one") << QByteArray("123e-2") << QStringLiteral("1.23");
    QTest::newRow("zero") << QByteArray("0.0") << QStringLiteral("0.0");
    QTest::newRow("negative zero") << QByteArray("-0.0") << QStringLiteral("-0.0");
    // An integer has no negative zero, so the sign goes; the double -0.0 in the row above keeps
    // it.
    QTest::newRow("integer zero with a sign") << QByteArray("-0") << QStringLiteral("0");
    QTest::newRow("integer beyond 2^53 exactly")
        << QByteArray("9007199254740993") << QStringLiteral("9007199254740993");
    // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 9007199254740992.
    // Without the point, as in the row above, it is kept as an integer.
    QTest::newRow("the same with a point becomes a double")
        << QByteArray("9007199254740993.0") << QStringLiteral("9007199254740992.0");
    // It has no point, but exceeds 2^64 - 1, about 1.8e19. So it becomes a double and, being above
    // 1e16, takes the exponent form.
    QTest::newRow("integer 1e20 written out")
        << QByteArray("100000000000000000000") << QStringLiteral("1e+20");
    QTest::newRow("lowest 64-bit integer")
        << QByteArray("-9223372036854775808") << QStringLiteral("-9223372036854775808");
    QTest::newRow("one below it becomes a double")
        << QByteArray("-9223372036854775809") << QStringLiteral("-9.223372036854776e+18");
    QTest::newRow("highest unsigned 64-bit integer")
        << QByteArray("18446744073709551615") << QStringLiteral("18446744073709551615");
    QTest::newRow("inside an array") << QByteArray("[1e23, 0.00001, 1e15]")
                                     << QStringLiteral("[1e+23,1e-05,1000000000000000.0]");
}

void TestBackup::handWrittenNumber() {
    QFETCH(QByteArray, number);
    QFETCH(QString, shown);
    // The second member proves that the reader stops exactly at the end of the number and leaves
    // the comma for the next step.
    QCOMPARE(ostrevan::decodeBackup(R"({"a": )" + number + R"(, "b": "2"})"),
             readAs({shown, QStringLiteral("2")}));
}

void TestBackup::roundTrip_data() {
    QTest::addColumn<BackupValues>("values");

    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    QString wholeBmp;
    // The counter is wider than a UTF-16 unit, since a char16_t would wrap from 0xffff to 0 and
    // never end the loop. Surrogates are left out because the encoder replaces lone ones by
    // U+FFFD, so they could not come back unchanged.
    for (char32_t c = 0; c <= 0xffff; ++c) {
        if (!QChar::isSurrogate(c))
            wholeBmp += QChar(char16_t(c));
    }
    QString supplementary;
    // The step is one less than the 0x400 low surrogates, so both halves of the pair change as it
    // goes: d800 dc00, d800 dfff, d801 dffe and so on. 1025 steps end exactly on U+10FFFF.
    for (char32_t c = 0x10000; c <= 0x10ffff; c += 0x3ff)
        supplementary += QString::fromUcs4(&c, 1);

    QTest::newRow("defaults") << defaultRecord();
    QTest::newRow("all empty") << BackupValues{};
    QTest::newRow("every control character and DEL") << withVariety(controls + u'\x7f');
    QTest::newRow("NUL alone") << withVariety(unit(0));
    QTest::newRow("quotes, backslashes and slashes") << withVariety(QStringLiteral(R"("\/\\"/)"));
    QTest::newRow("emoji") << withVariety(QStringLiteral("\U0001F95C\U0001F469\u200d\U0001F33E"));
    QTest::newRow("combining marks") << withVariety(QStringLiteral("e\u0301\u0323a\u030a"));
    QTest::newRow("right-to-left marks")
        << withVariety(QStringLiteral("\u200f\u202e\u0645\u0631\u062d\u0628\u0627\u202c"));
    QTest::newRow("non-characters and byte order mark")
        << withVariety(unit(0xfffe) + unit(0xffff) + unit(0xfeff));
    QTest::newRow("every character of the BMP") << withVariety(wholeBmp);
    QTest::newRow("characters across the other planes") << withVariety(supplementary);
    // Each of these characters is written as a six-byte escape, so this value alone takes 6 MiB of
    // JSON. It passes through decodeBackup directly and must come back whole; the cut at
    // inputLengthLimit is tested through loadBackup.
    QTest::newRow("one megabyte") << withVariety(QString(1024 * 1024, u'花'));
}

void TestBackup::roundTrip() {
    QFETCH(BackupValues, values);
    QCOMPARE(ostrevan::decodeBackup(ostrevan::encodeBackup(values)), MaybeValues(listOf(values)));
}

// The expected listing covers the whole folder, so a temporary file left behind fails the row just
// as a wrong content does.
void TestBackup::writeFileAtomically_data() {
    QTest::addColumn<QString>("existing"); // a file or, with a slash at the end, a folder
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("expectedSaved");
    QTest::addColumn<QStringList>("expectedListing");

    const QString missingFolder = QStringLiteral("missing/") + fileName;
    QTest::newRow("new file") << QString() << fileName << false << true
                              << QStringList{fileEntry(fileName, "new")};
    // The old content has 32 characters and the new one 3; writing over it in place without
    // cutting it would leave 29 old characters behind.
    QTest::newRow("longer old file replaced whole")
        << fileName << fileName << false << true << QStringList{fileEntry(fileName, "new")};
    QTest::newRow("write failing halfway leaves the old file whole")
        << fileName << fileName << true << false
        << QStringList{fileEntry(fileName, "old content, longer than the new")};
    QTest::newRow("write failing halfway leaves no file behind")
        << QString() << fileName << true << false << QStringList();
    QTest::newRow("folder in the way stays")
        << fileName + u'/' << fileName << false << false << QStringList{folderEntry(fileName)};
    // The writer must not create the folder: the listing stays empty and the failure shows only in
    // the returned value.
    QTest::newRow("missing folder: dropped silently")
        << QString() << missingFolder << false << false << QStringList();
}

void TestBackup::writeFileAtomically() {
    QFETCH(QString, existing);
    QFETCH(QString, target);
    QFETCH(bool, writeFails);
    QFETCH(bool, expectedSaved);
    QFETCH(QStringList, expectedListing);

    // The folder and its content are removed when this object goes out of scope, also when a
    // failed check leaves the function early.
    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(create(dir, existing, "old content, longer than the new"));

    const QString path = dir.filePath(target);
    const bool saved = writeFails ? ostrevan::writeFileAtomically(path, "new", failHalfway)
                                  : ostrevan::writeFileAtomically(path, "new");
    QCOMPARE(saved, expectedSaved);
    // Checked even when the save is expected to fail, for then it matters that the old state is
    // still there untouched.
    QCOMPARE(listing(dir), expectedListing);
}

void TestBackup::loadBackup_data() {
    QTest::addColumn<QString>("existing"); // a file or, with a slash at the end, a folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<MaybeValues>("expected");

    const QByteArray record = R"({"a": "1"})";
    QTest::newRow("exact name") << fileName << record << readAs({QStringLiteral("1")});
    QByteArray escaped;
    // Each character takes six bytes in the file but counts as one against the limit, which goes
    // by the decoded text. So the value is kept although its escapes are six times as long as the
    // limit.
    for (int i = 0; i < inputLengthLimit; ++i)
        escaped += "\\u82b1";
    QTest::newRow("record larger than a read buffer")
        << fileName << QByteArray(R"({"a": ")") + escaped + R"("})"
        << readAs({QString(inputLengthLimit, u'花')});
    // No record the program writes comes near 8 MiB: a larger file is not read at all, so a huge
    // one cannot hold up the start. What a twelfth member holds is read past, not kept.
    const QByteArray defaults = ostrevan::encodeBackup(defaultRecord());
    // Pads the default record to exactly the given size with a twelfth member. The text before the
    // x's has 10 bytes and the text after them 2, and chopping the brace saves 1, hence the 11.
    // The size must be at least 11 more than that of the defaults for the sum to come out.
    const auto paddedTo = [&defaults](qsizetype size) {
        return defaults.chopped(1) + R"(, "k12": ")" +
               QByteArray(size - defaults.size() - 11, 'x') + R"("})";
    };
    QTest::newRow("a file of 8 MiB is read")
        << fileName << paddedTo(8 * 1024 * 1024) << readAs(listOf(defaultRecord()));
    // Still valid JSON that would give the default record; only its size is the reason to refuse
    // it.
    QTest::newRow("a file one byte over 8 MiB is not read")
        << fileName << paddedTo(8 * 1024 * 1024 + 1) << MaybeValues();
    QTest::newRow("a record followed by 100 MiB of blanks is not read")
        << fileName << defaults + QByteArray(100 * 1024 * 1024, ' ') << MaybeValues();

    // An entry holds no more; a longer value would take seconds and gigabytes to show.
    const auto long_ = [](qsizetype length, const char* open = "\"", const char* close = "\"") {
        // The marks around the x's can be changed to wrap them in an array. For a string the
        // quotes are not part of the text; for an array the brackets and quotes are, and count
        // against the limit.
        return R"({"a": )" + (open + QByteArray(length, 'x') + close) + R"(, "b": "2"})";
    };
    QTest::newRow("a value at the entries' limit is kept")
        << fileName << long_(inputLengthLimit)
        << readAs({QString(inputLengthLimit, u'x'), QStringLiteral("2")});
    QTest::newRow("a value one over the limit comes back empty, the next as it is")
        << fileName << long_(inputLengthLimit + 1) << readAs({QString(), QStringLiteral("2")});
    QTest::newRow("seven million characters come back empty")
        << fileName << long_(7'000'000) << readAs({QString(), QStringLiteral("2")});
    // The two brackets and two quotes take 4 characters, so with inputLengthLimit - 4 x's the text
    // is exactly as long as allowed. The next array row has one x more.
    QTest::newRow("an array whose text is at the limit is kept")
        << fileName << long_(inputLengthLimit - 4, "[\"", "\"]")
        << readAs(
               {QStringLiteral("[\"") + QString(inputLengthLimit - 4, u'x') + QStringLiteral("\"]"),
                QStringLiteral("2")});
    QTest::newRow("an array whose text is over the limit comes back empty")
        << fileName << long_(inputLengthLimit - 3, "[\"", "\"]")
        << readAs({QString(), QStringLiteral("2")});
    // 1.000...0 is worth 1.0, but its characters are read before its worth is known.
    const auto longNumber = [](qsizetype zeros) {
        return R"({"a": 1.)" + QByteArray(zeros, '0') + R"(, "b": "2"})";
    };
    QTest::newRow("a number written with more digits than an entry holds comes back empty")
        << fileName << longNumber(inputLengthLimit) << readAs({QString(), QStringLiteral("2")});
    QTest::newRow("a number of seven million digits comes back empty")
        << fileName << longNumber(7'000'000) << readAs({QString(), QStringLiteral("2")});
    // Long keys are held as their length and a hash, and still tell apart.
    const QByteArray longKey(600'000, 'k');
    const auto member = [](const QByteArray& key, const char* value) {
        return '"' + key + R"(": ")" + value + '"';
    };
    // The keys agree in their first 600,000 characters, so a hash over only their beginning would
    // merge them and leave the single value "2".
    QTest::newRow("long keys that differ in their last character are two keys")
        << fileName << '{' + member(longKey + 'a', "1") + ", " + member(longKey + 'b', "2") + '}'
        << readAs({QStringLiteral("1"), QStringLiteral("2")});
    QTest::newRow("long keys of different lengths are two keys")
        << fileName << '{' + member(longKey, "1") + ", " + member(longKey + 'k', "2") + '}'
        << readAs({QStringLiteral("1"), QStringLiteral("2")});
    QTest::newRow("a long key twice: first place, last value")
        << fileName
        << '{' + member(longKey, "1") + ", " + member("b", "2") + ", " + member(longKey, "3") + '}'
        << readAs({QStringLiteral("3"), QStringLiteral("2")});
    QTest::newRow("empty file") << fileName << QByteArray() << MaybeValues();
    QTest::newRow("not JSON") << fileName << QByteArray("area=50") << MaybeValues();
    // With an empty name no file is created, so the content of this row is never written.
    QTest::newRow("no file") << QString() << record << MaybeValues();
    // Nothing may be found even on a file system that ignores case, where simply opening the
    // expected name would succeed with this file.
    QTest::newRow("lower-case name not used")
        << QStringLiteral("ostrevanbackdata.txt") << record << MaybeValues();
    QTest::newRow("upper-case name not used")
        << QStringLiteral("OSTREVANBACKDATA.TXT") << record << MaybeValues();
    QTest::newRow("kept copy alone not used") << keptName << record << MaybeValues();
    // A folder can bear the right name too; it must give nothing, like a file that is not there.
    QTest::newRow("folder of that name") << fileName + u'/' << record << MaybeValues();
}

void TestBackup::loadBackup() {
    QFETCH(QString, existing);
    QFETCH(QByteArray, content);
    QFETCH(MaybeValues, expected);

    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(create(dir, existing, content));
    QCOMPARE(ostrevan::loadBackup(dir), expected);
}

void TestBackup::savedRecordReadsBack_data() {
    QTest::addColumn<BackupValues>("values");

    QTest::newRow("defaults") << defaultRecord();
    BackupValues full;
    // The largest record that entries can hold: every character takes six bytes in the file.
    // Raising inputLengthLimit far enough would push this file over the 8 MiB that loadBackup
    // accepts, and a saved record could no longer be restored; this row would then fail.
    full.fill(QString(inputLengthLimit, u'花'));
    QTest::newRow("every value as long as an entry holds") << full;
}

// Whatever a save writes, the restore reads back.
void TestBackup::savedRecordReadsBack() {
    QFETCH(BackupValues, values);

    const QTemporaryDir temporary;
    const QDir dir(temporary.path());
    QVERIFY(ostrevan::writeFileAtomically(dir.filePath(fileName), ostrevan::encodeBackup(values)));
    // Passes through the file name, the size limit and the length limit, none of which the round
    // trip in memory touches.
    QCOMPARE(ostrevan::loadBackup(dir), MaybeValues(listOf(values)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
