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

// The window's picture with and without the part's text, compared in the text's region. Where
// the text cannot go (a panel's caption, on the window's plain background), what it stands on is
// the colour that most of its region has.
Shown shownBy(QWidget* part, QWidget* window) {
    const QImage with = pictureOf(window);
    const qreal scale = with.devicePixelRatio();
    const QRect logical = textRegion(part, window);
    const QRect region(logical.topLeft() * scale, logical.size() * scale);
    if (!with.rect().contains(region))
        return {};
    QImage without;
    if (removeText(part)) {
        without = pictureOf(window);
    } else {
        QHash<QRgb, int> counts;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                ++counts[with.pixel(x, y)];
        const auto most = std::max_element(counts.cbegin(), counts.cend());
        without = QImage(with.size(), QImage::Format_RGB32);
        without.fill(most.key());
    }
    Shown shown;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const double here = contrast(with.pixel(x, y), without.pixel(x, y));
            if (here > shown.contrast)
                shown = {with.pixel(x, y) & RGB_MASK, without.pixel(x, y) & RGB_MASK, here};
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

    // Each part's text, the colour it is drawn in, its contrast in the default palette and what
    // it stands on there (the button's face and the panels' background are the style's shades of
    // the palette's colour) and on a light desktop, whose own colours stay.
    struct Part {
        const char* name;
        const char* objectName;
        QColor glyph;
        double minimum;
        QColor background;
        QColor backgroundOnLight;
    };
    const Part parts[] = {
        {"result area black on wheat", "textResult", Qt::black, 15.98, QColor(0xf5deb3),
         QColor(0xf5deb3)},
        {"button caption darkgreen", "施肥技术", QColor(0, 100, 0), 7.12, QColor(0xfafafa),
         QColor(0xfefef7)},
        {"panel caption blue (field)", "field_frame", Qt::blue, 7.47, QColor(0xefefef),
         QColor(0xffffdc)},
        {"panel caption blue (buttons)", "function_frame", Qt::blue, 7.47, QColor(0xefefef),
         QColor(0xffffdc)},
        {"field caption red", "labelN", Qt::red, 3.38, QColor(0xececec), QColor(0xfcfcd9)},
        {"planting caption red", "label花生品种", Qt::red, 3.38, QColor(0xececec),
         QColor(0xfcfcd9)},
        {"rotation caption entry red", "label轮作品种", Qt::red, 3.38, QColor(0xececec),
         QColor(0xfcfcd9)},
        {"sponsor line red on white", "fund_label", Qt::red, 3.99, QColor(0xffffff),
         QColor(0xffffff)},
    };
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
                << (desktop.desktop == Desktop::Light ? part.backgroundOnLight : part.background);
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
    if (!switchedWhileOpen)
        QApplication::setPalette(palette);
    WindowFixture f;
    if (switchedWhileOpen)
        QApplication::setPalette(palette);
    QWidget* widget = f.find(part);
    QVERIFY(widget);
    QCoreApplication::processEvents();

    const Shown shown = shownBy(widget, f.window.get());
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
