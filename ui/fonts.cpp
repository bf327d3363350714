#include "ui/fonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace ostrevan {

namespace {

QFont makeFont(const QStringList& families, QFont::StyleHint hint, int pointSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

const QStringList& heitiFamilies() {
    static const QStringList families{QStringLiteral("SimHei"),
                                      QStringLiteral("黑体"),
                                      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Source Han Sans SC"),
                                      QStringLiteral("WenQuanYi Zen Hei"),
                                      QStringLiteral("Droid Sans Fallback")};
    return families;
}

} // namespace

QFont songti(int pointSize, bool bold) {
    static const QStringList families{QStringLiteral("SimSun"),
                                      QStringLiteral("宋体"),
                                      QStringLiteral("NSimSun"),
                                      QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("Source Han Serif SC"),
                                      QStringLiteral("AR PL UMing CN"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("WenQuanYi Zen Hei")};
    return makeFont(families, QFont::Serif, pointSize, bold);
}

QFont heiti(int pointSize, bool bold) {
    return makeFont(heitiFamilies(), QFont::SansSerif, pointSize, bold);
}

QFont interfaceFont(const QFont& platformFont) {
    // Windows' own interface face for Chinese first, then the 黑体 faces; the platform's faces
    // stay behind them for what these lack.
    QStringList families{QStringLiteral("Microsoft YaHei")};
    families << heitiFamilies() << platformFont.families();
    families.removeDuplicates();
    QFont font = platformFont;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int charactersWidth(const QFont& font, int n) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * n;
}

} // namespace ostrevan
