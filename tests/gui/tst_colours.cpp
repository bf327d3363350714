// The window's own colours on any desktop palette: every text that the window gives a colour of
// its own reads at least as well against what the window draws behind it as in the default
// palette, measured on the pixels the window paints, and keeps its colour.
#include "windowfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cmath>

namespace {

// WCAG 2's relative luminance of a colour and contrast ratio of two.
double linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour) {
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast(QRgb one, QRgb other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

enum class Desktop { Default, Light, Dark, MidGrey, HighContrast };

QPalette paletteOf(const QList<std::pair<QPalette::ColorRole, QColor>>& colours) {
    QPalette palette;
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    return palette;
}

// A light desktop whose colours are its own: qt6ct's "sand" colour scheme, its active colours.
QPalette lightPalette() {
    return paletteOf({{QPalette::WindowText, Qt::black},
                      {QPalette::Button, QColor(0xffffdc)},
                      {QPalette::Light, QColor(0x979797)},
                      {QPalette::Midlight, QColor(0x5e5c5b)},
                      {QPalette::Dark, QColor(0x302f2e)},
                      {QPalette::Mid, QColor(0x4a4947)},
                      {QPalette::Text, Qt::black},
                      {QPalette::BrightText, Qt::black},
                      {QPalette::ButtonText, Qt::black},
                      {QPalette::Base, QColor(0xffffdc)},
                      {QPalette::Window, QColor(0xffffdc)},
                      {QPalette::Shadow, QColor(0xe7e4e0)},
                      {QPalette::Highlight, QColor(0x5f5b5d)},
                      {QPalette::HighlightedText, QColor(0xf9f9f9)}});
}

// A dark desktop: qt6ct's "darker" colour scheme, its active colours.
QPalette darkPalette() {
    return paletteOf({{QPalette::WindowText, QColor(0xffffff)},
                      {QPalette::Button, QColor(0x424245)},
                      {QPalette::Light, QColor(0x979797)},
                      {QPalette::Midlight, QColor(0x5e5c5b)},
                      {QPalette::Dark, QColor(0x302f2e)},
                      {QPalette::Mid, QColor(0x4a4947)},
                      {QPalette::Text, QColor(0xffffff)},
                      {QPalette::BrightText, QColor(0xffffff)},
                      {QPalette::ButtonText, QColor(0xffffff)},
                      {QPalette::Base, QColor(0x3d3d3d)},
                      {QPalette::Window, QColor(0x222020)},
                      {QPalette::Shadow, QColor(0xe7e4e0)},
                      {QPalette::Highlight, QColor(0x12608a)},
                      {QPalette::HighlightedText, QColor(0xf9f9f9)}});
}

// A mid-grey desktop, on which red reads worst: qt6ct's "dusk" colour scheme, its active colours.
QPalette midGreyPalette() {
    return paletteOf({{QPalette::WindowText, Qt::black},
                      {QPalette::Button, QColor(0x7f7f7f)},
                      {QPalette::Light, Qt::white},
                      {QPalette::Midlight, QColor(0xcbc7c4)},
                      {QPalette::Dark, QColor(0x7f7f7f)},
                      {QPalette::Mid, QColor(0xb8b5b2)},
                      {QPalette::Text, Qt::black},
                      {QPalette::BrightText, Qt::white},
                      {QPalette::ButtonText, Qt::black},
                      {QPalette::Base, QColor(0x7f7f7f)},
                      {QPalette::Window, QColor(0x7f7f7f)},
                      {QPalette::Shadow, QColor(0x707070)},
                      {QPalette::Highlight, QColor(0x308cc6)},
                      {QPalette::HighlightedText, Qt::white}});
}

// A black-and-white high-contrast desktop: white text on black everywhere.
QPalette highContrastPalette() {
    return paletteOf({{QPalette::WindowText, Qt::white},
                      {QPalette::Button, Qt::black},
                      {QPalette::Light, Qt::white},
                      {QPalette::Midlight, Qt::white},
                      {QPalette::Dark, Qt::white},
                      {QPalette::Mid, Qt::white},
                      {QPalette::Text, Qt::white},
                      {QPalette::BrightText, Qt::white},
                      {QPalette::ButtonText, Qt::white},
                      {QPalette::Base, Qt::black},
                      {QPalette::Window, Qt::black},
                      {QPalette::Shadow, Qt::white},
                      {QPalette::Highlight, QColor(0x00ffff)},
                      {QPalette::HighlightedText, Qt::black}});
}

// A glyph's fully covered pixel and what it stands on, as the window paints them: the pixel
// where the part's text stands out most from the picture without its text.
struct Shown {
    QRgb glyph = 0;
    QRgb background = 0;
    double contrast = 0;
};

// Where the part's text stands, in the window's coordinates: a panel's caption, a button's face
// inside its bevel and focus frame, the result area's page, a caption's whole rectangle.
QRect textRegion(QWidget* part, QWidget* window) {
    const QPoint origin = part->mapTo(window, QPoint(0, 0));
    if (auto* panel = qobject_cast<QGroupBox*>(part)) {
        QStyleOptionGroupBox option;
        option.initFrom(panel);
        option.text = panel->title();
        option.textAlignment = panel->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = panel->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, panel);
        return label.translated(origin);
    }
    if (qobject_cast<QPushButton*>(part))
        return QRect(origin, part->size()).adjusted(5, 5, -5, -5);
    if (auto* area = qobject_cast<QPlainTextEdit*>(part))
        return QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
    return QRect(origin, part->size());
}

// Empties the part's text; a panel's caption cannot go without changing where its frame is drawn.
bool removeText(QWidget* part) {
    if (auto* button = qobject_cast<QPushButton*>(part))
        button->setText(QString());
    else if (auto* label = qobject_cast<QLabel*>(part))
        label->setText(QString());
    else if (auto* entry = qobject_cast<QLineEdit*>(part))
        entry->setText(QString());
    else if (auto* area = qobject_cast<QPlainTextEdit*>(part))
        area->clear();
    else
        return false;
    return true;
}

QImage pictureOf(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each part's text, the colour it is drawn in, its contrast in the default palette, and what
// it stands on as the style paints it: in the default palette, on a light desktop (whose own
// colours stay) and on one too dark for the window's colours (the default palette's grey).
// Linux's style shades the buttons and the panels; Windows' (under Wine) draws flat panels
// and its own light buttons, on Wine's lighter default grey.
struct Part {
    const char* name;
    const char* objectName;
    QColor glyph;
    double minimum;
    QRgb onDefault;
    QRgb onLight;
    QRgb onDark;
};
#ifdef Q_OS_WIN
const Part parts[] = {
    {"result area black on wheat", "textResult", Qt::black, 15.98, 0xf5deb3, 0xf5deb3, 0xf5deb3},
    {"button caption darkgreen", "施肥技术", QColor(0, 100, 0), 7.12, 0xffffff, 0xffffff, 0xffffff},
    {"panel caption blue (field)", "field_frame", Qt::blue, 7.47, 0xf5f5f5, 0xffffdc, 0xefefef},
    {"panel caption blue (buttons)", "function_frame", Qt::blue, 7.47, 0xf5f5f5, 0xffffdc,
     0xefefef},
    {"field caption red", "labelN", Qt::red, 3.38, 0xf5f5f5, 0xffffdc, 0xefefef},
    {"planting caption red", "label花生品种", Qt::red, 3.38, 0xf5f5f5, 0xffffdc, 0xefefef},
    {"rotation caption entry red", "label轮作品种", Qt::red, 3.38, 0xf5f5f5, 0xffffdc, 0xefefef},
    {"sponsor line red on white", "fund_label", Qt::red, 3.99, 0xffffff, 0xffffff, 0xffffff},
};
#else
const Part parts[] = {
    {"result area black on wheat", "textResult", Qt::black, 15.98, 0xf5deb3, 0xf5deb3, 0xf5deb3},
    {"button caption darkgreen", "施肥技术", QColor(0, 100, 0), 7.12, 0xfafafa, 0xfefef7, 0xfafafa},
    {"panel caption blue (field)", "field_frame", Qt::blue, 7.47, 0xefefef, 0xffffdc, 0xefefef},
    {"panel caption blue (buttons)", "function_frame", Qt::blue, 7.47, 0xefefef, 0xffffdc,
     0xefefef},
    {"field caption red", "labelN", Qt::red, 3.38, 0xececec, 0xfcfcd9, 0xececec},
    {"planting caption red", "label花生品种", Qt::red, 3.38, 0xececec, 0xfcfcd9, 0xececec},
    {"rotation caption entry red", "label轮作品种", Qt::red, 3.38, 0xececec, 0xfcfcd9, 0xececec},
    {"sponsor line red on white", "fund_label", Qt::red, 3.99, 0xffffff, 0xffffff, 0xffffff},
};
#endif

// The window on one desktop as it paints itself, with its texts and without those that can go,
// and where each part's text stands in the pictures' pixels. One window serves every part.
struct Painted {
    QImage with;
    QImage without;
    QHash<QString, QRect> regions;
    QSet<QString> textRemoved;
};

Painted paint(WindowFixture& f) {
    Painted painted;
    QWidget* window = f.window.get();
    painted.with = pictureOf(window);
    const qreal scale = painted.with.devicePixelRatio();
    for (const Part& part : parts) {
        const QString name = QString::fromUtf8(part.objectName);
        QWidget* widget = f.find(name);
        if (!widget)
            continue;
        const QRect logical = textRegion(widget, window);
        painted.regions.insert(name, QRect(logical.topLeft() * scale, logical.size() * scale));
        if (removeText(widget))
            painted.textRemoved.insert(name);
    }
    painted.without = pictureOf(window);
    return painted;
}

// The glyph's pixel that stands out most from what is behind it in the part's region: the
// picture without the text, or where the text cannot go (a panel's caption, on the window's plain
// background) the colour that most of the region has.
Shown shownIn(const Painted& painted, const QString& part) {
    const QRect region = painted.regions.value(part);
    if (region.isEmpty() || !painted.with.rect().contains(region))
        return {};
    QImage without = painted.without;
    if (!painted.textRemoved.contains(part)) {
        QHash<QRgb, int> counts;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                ++counts[painted.with.pixel(x, y)];
        without.fill(std::max_element(counts.cbegin(), counts.cend()).key());
    }
    Shown shown;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb glyph = painted.with.pixel(x, y);
            const QRgb behind = without.pixel(x, y);
            const double here = contrast(glyph, behind);
            if (here > shown.contrast)
                shown = {glyph & RGB_MASK, behind & RGB_MASK, here};
        }
    return shown;
}

} // namespace

class TestColours : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void namedTextsReadOnEveryPalette_data();
    void namedTextsReadOnEveryPalette();

  private:
    QPalette defaultPalette_;
    // The window's pictures on each desktop, by desktop and whether it was switched to while open.
    QHash<int, Painted> painted_;
};

void TestColours::initTestCase() {
    defaultPalette_ = QApplication::palette();
}

void TestColours::cleanup() {
    QApplication::setPalette(defaultPalette_);
}

void TestColours::namedTextsReadOnEveryPalette_data() {
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<bool>("switchedWhileOpen");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QColor>("glyph");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QColor>("background");

    const struct {
        const char* name;
        Desktop desktop;
        bool switchedWhileOpen;
    } desktops[] = {
        {"default", Desktop::Default, false},
        {"light", Desktop::Light, false},
        {"dark", Desktop::Dark, false},
        {"mid grey", Desktop::MidGrey, false},
        {"high contrast", Desktop::HighContrast, false},
        {"dark, switched to while open", Desktop::Dark, true},
        {"high contrast, switched to while open", Desktop::HighContrast, true},
    };
    for (const auto& desktop : desktops)
        for (const Part& part : parts)
            QTest::addRow("%s: %s", desktop.name, part.name)
                << desktop.desktop << desktop.switchedWhileOpen
                << QString::fromUtf8(part.objectName) << part.glyph << part.minimum
                << QColor(desktop.desktop == Desktop::Default ? part.onDefault
                          : desktop.desktop == Desktop::Light ? part.onLight
                                                              : part.onDark);
}

void TestColours::namedTextsReadOnEveryPalette() {
    QFETCH(Desktop, desktop);
    QFETCH(bool, switchedWhileOpen);
    QFETCH(QString, part);
    QFETCH(QColor, glyph);
    QFETCH(double, minimum);
    QFETCH(QColor, background);

    const QPalette palette = desktop == Desktop::Light          ? lightPalette()
                             : desktop == Desktop::Dark         ? darkPalette()
                             : desktop == Desktop::MidGrey      ? midGreyPalette()
                             : desktop == Desktop::HighContrast ? highContrastPalette()
                                                                : defaultPalette_;
    const int key = int(desktop) * 2 + int(switchedWhileOpen);
    if (!painted_.contains(key)) {
        if (!switchedWhileOpen)
            QApplication::setPalette(palette);
        WindowFixture f;
        if (switchedWhileOpen)
            QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        painted_.insert(key, paint(f));
    }
    QVERIFY2(painted_[key].regions.contains(part), "the part is not in the window");
    const Shown shown = shownIn(painted_[key], part);
    qInfo("%s: glyph %s on %s, contrast %.4f", qPrintable(part),
          qPrintable(QColor(shown.glyph).name()), qPrintable(QColor(shown.background).name()),
          shown.contrast);
    QVERIFY2(shown.contrast > 1, "no text found in the part's region of the window's picture");
    QCOMPARE(QColor(shown.glyph), glyph);
    QCOMPARE(QColor(shown.background), background);
    QVERIFY2(shown.contrast >= minimum, qPrintable(QStringLiteral("contrast %1 below %2")
                                                       .arg(shown.contrast, 0, 'f', 2)
                                                       .arg(minimum, 0, 'f', 2)));
}

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
