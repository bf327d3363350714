#include "params/inputs.h"

#include "common/strings.h"
#include "params/crops.h"
#include "params/dates.h"
#include "params/numbertest.h"

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

const std::array<InputRow, inputCount>& inputTable() {
    using enum EntryCheck;
    // The keys of N, P and K begin with "有效" (available), unlike the "速效" of their captions.
    static const std::array<InputRow, inputCount> table{{
        {Input::Area, u"field_area"_s, u"field_area_label"_s, u"耕地面积(亩)"_s, u"面积"_s, u"50"_s,
         Number},
        {Input::Nitrogen, u"N"_s, u"labelN"_s, u"速效氮N(㎎/㎏)"_s, u"有效氮"_s, u"93"_s, Number},
        {Input::Phosphorus, u"P"_s, u"labelP"_s, u"速效磷P(㎎/㎏)"_s, u"有效磷"_s, u"23"_s, Number},
        {Input::Potassium, u"K"_s, u"labelK"_s, u"速效钾K(㎎/㎏)"_s, u"有效钾"_s, u"132"_s, Number},
        {Input::Calcium, u"Ca"_s, u"LabelCa"_s, u"交换性钙(cmol/㎏)"_s, u"交换性钙"_s, u"2.0"_s,
         Number},
        {Input::OrganicMatter, u"OM"_s, u"labelOM"_s, u"有机质((g/㎏))"_s, u"有机质"_s, u"30.42"_s,
         Number},
        {Input::PH, u"pH"_s, u"labelpH"_s, u"pH"_s, u"pH"_s, u"6.0"_s, Number},
        {Input::SowingDate, u"播种日期"_s, u"播种日期_label"_s, u"花生播种日期"_s, u"播种日期"_s,
         QString(), TenCharacters},
        {Input::PeanutVariety, u"花生品种"_s, u"label花生品种"_s, u"花生品种"_s, u"花生品种"_s,
         u"Dunmar 12"_s, NotEmpty},
        {Input::RotationCrop, u"轮作作物"_s, u"label轮作作物"_s, u"轮作作物"_s, u"轮作作物"_s,
         defaultCrop().name, None},
        {Input::RotationVariety, u"轮作品种"_s, u"label轮作品种"_s, QString(), u"轮作品种"_s,
         u"Selvane"_s, NotEmpty},
    }};
    return table;
}

const InputRow& inputRow(Input input) {
    return inputTable()[std::size_t(input)];
}

Input testedInput(Input entry) {
    return inputRow(entry).check == EntryCheck::NotEmpty ? Input::PeanutVariety : entry;
}

bool passesCheck(EntryCheck check, QStringView tested) {
    switch (check) {
    case EntryCheck::None:
        return true;
    case EntryCheck::Number:
        return isNumber(tested);
    case EntryCheck::TenCharacters:
        return characterCount(tested) == 10;
    case EntryCheck::NotEmpty:
        return characterCount(tested) >= 1;
    }
    return true;
}

QString rotationVarietyCaption(const QString& crop) {
    return fillTemplate(u"{}品种"_s, {crop});
}

} // namespace ostrevan
