#include "params/crops.h"

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

const std::array<CropRow, cropCount>& cropTable() {
    static const std::array<CropRow, cropCount> table{{
        {Crop::Rice, u"水稻"_s, true},
        {Crop::Maize, u"玉米"_s, false},
        {Crop::SweetPotato, u"甘薯"_s, false},
        {Crop::Soybean, u"大豆"_s, false},
        {Crop::Sesame, u"芝麻"_s, false},
        {Crop::Sugarcane, u"甘蔗"_s, false},
    }};
    return table;
}

const CropRow& defaultCrop() {
    return cropTable().front();
}

const CropRow* cropNamed(const QString& name) {
    for (const CropRow& row : cropTable()) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

bool isPaddyCrop(const QString& name) {
    const CropRow* row = cropNamed(name);
    return row && row->paddy;
}

QStringList cropNames() {
    QStringList names;
    for (const CropRow& row : cropTable())
        names << row.name;
    return names;
}

} // namespace ostrevan
