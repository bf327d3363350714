#include "app/fonts.h"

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
    static const QStringList families{QStringLiteral("SimHei"),
                                      QStringLiteral("黑体"),
                                      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Source Han Sans SC"),
                                      QStringLiteral("WenQuanYi Zen Hei"),
                                      QStringLiteral("Droid Sans Fallback")};
    return makeFont(families, QFont::SansSerif, pointSize, bold);
}

int charactersWidth(const QFont& font, int n) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * n;
}

} // namespace ostrevan
