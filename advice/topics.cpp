#include "advice/topics.h"

#include "advice/calcium.h"
#include "advice/identity.h"
#include "advice/seedamount.h"
#include "advice/texts.h"

namespace ostrevan {

namespace {

const QString rice = QStringLiteral("水稻");

TopicAnswer show(const QString& text, TextStyle style, bool save) {
    return {TopicAnswer::Action::Show, text, style, save};
}

TopicAnswer saved(const QString& text) {
    return show(text, TextStyle::Tag1, true);
}

} // namespace

const QStringList& rotationCrops() {
    static const QStringList crops{rice,
                                   QStringLiteral("玉米"),
                                   QStringLiteral("甘薯"),
                                   QStringLiteral("大豆"),
                                   QStringLiteral("芝麻"),
                                   QStringLiteral("甘蔗")};
    return crops;
}

TopicAnswer rotationNotice(const QString& crop) {
    const QString pattern =
        crop == rice ? texts::noticeRiceTemplate() : texts::noticeOtherTemplate();
    return show(fillTemplate(pattern, {crop, crop}), TextStyle::Tag, false);
}

TopicAnswer siteAdvice(const QString& crop) {
    return saved(crop == rice ? texts::siteRice() : texts::siteOther());
}

TopicAnswer rotationAdvice(const QString& crop) {
    const qsizetype index = rotationCrops().indexOf(crop);
    if (index < 0) // only a restored backup file can hold another crop
        return {TopicAnswer::Action::Clear, {}, TextStyle::Tag1, false};
    return saved(texts::rotationPattern(int(index)));
}

TopicAnswer plantingAdvice(const QString& crop) {
    return saved(crop == rice ? texts::plantingRice() : texts::plantingOther());
}

TopicAnswer seedAmountAdvice(const QString& area) {
    const std::optional<QString> amount = seedAmount(area);
    if (!amount)
        return {};
    return saved(fillTemplate(texts::seedAmountTemplate(), {*amount}));
}

TopicAnswer fertiliserAdvice(const QString& calcium) {
    const std::optional<double> value = readCalcium(calcium);
    if (!value)
        return {};
    const std::optional<CalciumBand> band = calciumBand(*value);
    if (!band)
        return {TopicAnswer::Action::Clear, {}, TextStyle::Tag1, false};
    if (*band == CalciumBand::A)
        return saved(texts::fertiliserBandA());
    return saved(fillTemplate(texts::fertiliserWithPhosphateTemplate(),
                              {QString::number(phosphateKg(*band))}));
}

TopicAnswer fixedTopic(const QString& text) {
    return saved(text);
}

TopicAnswer helpAnswer() {
    return show(texts::help(), TextStyle::Base, false);
}

TopicAnswer aboutAnswer() {
    return show(abouttext, TextStyle::Tag1, false);
}

QString welcomeLine() {
    return fillTemplate(texts::welcomeTemplate(), {app_name});
}

} // namespace ostrevan
