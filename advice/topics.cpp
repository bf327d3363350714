#include "advice/topics.h"

#include "advice/about.h"
#include "advice/calcium.h"
#include "advice/seedamount.h"
#include "advice/texts.h"
#include "common/identity.h"
#include "common/strings.h"

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

namespace {

TopicAnswer show(const QString& text, TextStyle style = TextStyle::Bold) {
    return {TopicAnswer::Action::Show, text, style};
}

TopicAnswer clear() {
    return {TopicAnswer::Action::Clear, {}, TextStyle::Bold};
}

// What a rule answers to an input it cannot read: the result area stays as it is.
TopicAnswer leaveAsItIs() {
    return {TopicAnswer::Action::Nothing, {}, TextStyle::Bold};
}

// The rule of a topic that reads no input.
template <QString (*text)()> TopicAnswer fixed(const QString&) {
    return fixedTopic(text());
}

TopicAnswer help(const QString&) {
    return helpAnswer();
}

TopicAnswer aboutRule(const QString&) {
    return aboutAnswer();
}

} // namespace

const std::array<TopicRow, topicCount>& topicTable() {
    using enum TopicPlace;
    static const std::array<TopicRow, topicCount> table{{
        {Topic::选地整地, u"选地整地"_s, Button, Input::RotationCrop, siteAdvice, true},
        {Topic::品种选择, u"品种选择"_s, Button, {}, fixed<texts::varietyChoice>, true},
        {Topic::轮作模式, u"轮作模式"_s, Button, Input::RotationCrop, rotationAdvice, true},
        {Topic::种植规格, u"种植规格"_s, Button, Input::RotationCrop, plantingAdvice, true},
        {Topic::种子用量, u"种子用量"_s, Button, Input::Area, seedAmountAdvice, true},
        {Topic::种子处理, u"种子处理"_s, Button, {}, fixed<texts::seedTreatment>, true},
        {Topic::播种技术, u"播种技术"_s, Button, {}, fixed<texts::sowingTechnique>, true},
        {Topic::施肥技术, u"施肥技术"_s, Button, Input::Calcium, fertiliserAdvice, true},
        {Topic::除草技术, u"除草技术"_s, Button, {}, fixed<texts::weedControl>, true},
        {Topic::生长调控, u"生长调控"_s, Button, {}, fixed<texts::growthRegulation>, true},
        {Topic::水分管理, u"水分管理"_s, Button, {}, fixed<texts::waterManagement>, true},
        {Topic::病虫防治, u"病虫防治"_s, Button, {}, fixed<texts::diseaseAndPests>, true},
        {Topic::及时收获, u"及时收获"_s, Button, {}, fixed<texts::harvest>, true},
        {Topic::茎叶利用, u"茎叶利用"_s, Button, {}, fixed<texts::stemAndLeafUse>, true},
        {Topic::生长发育时期, u"生长发育时期"_s, Menu, {}, fixed<texts::growthStages>, true},
        {Topic::营养特点, u"营养特点"_s, Menu, {}, fixed<texts::nutrition>, true},
        {Topic::helptext, u"帮助"_s, Menu, {}, help, false},
        {Topic::about, u"关于"_s, Menu, {}, aboutRule, false},
    }};
    return table;
}

const TopicRow& topicRow(Topic topic) {
    return topicTable()[std::size_t(topic)];
}

TopicAnswer rotationNotice(const QString& crop) {
    const QString pattern =
        isPaddyCrop(crop) ? texts::noticeRiceTemplate() : texts::noticeOtherTemplate();
    return show(fillTemplate(pattern, {crop, crop}), TextStyle::LargeBold);
}

TopicAnswer siteAdvice(const QString& crop) {
    return show(isPaddyCrop(crop) ? texts::siteRice() : texts::siteOther());
}

TopicAnswer rotationAdvice(const QString& crop) {
    const CropRow* row = cropNamed(crop);
    if (!row) // only a restored backup file can hold another crop
        return clear();
    return show(texts::rotationPattern(row->crop));
}

TopicAnswer plantingAdvice(const QString& crop) {
    return show(isPaddyCrop(crop) ? texts::plantingRice() : texts::plantingOther());
}

TopicAnswer seedAmountAdvice(const QString& area) {
    const std::optional<QString> amount = seedAmount(area);
    if (!amount)
        return leaveAsItIs();
    return show(fillTemplate(texts::seedAmountTemplate(), {*amount}));
}

TopicAnswer fertiliserAdvice(const QString& calcium) {
    const std::optional<double> value = readCalcium(calcium);
    if (!value)
        return leaveAsItIs();
    const std::optional<CalciumBand> band = calciumBand(*value);
    if (!band)
        return clear();
    if (*band == CalciumBand::A)
        return show(texts::fertiliserBandA());
    return show(fillTemplate(texts::fertiliserWithPhosphateTemplate(),
                             {QString::number(phosphateKg(*band))}));
}

TopicAnswer fixedTopic(const QString& text) {
    return show(text);
}

TopicAnswer helpAnswer() {
    return show(texts::help(), TextStyle::Plain);
}

TopicAnswer aboutAnswer() {
    return show(abouttext, TextStyle::Bold);
}

QString welcomeLine() {
    return fillTemplate(texts::welcomeTemplate(), {app_name});
}

} // namespace ostrevan
