#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The crops the peanut is rotated with, each described once: the drop-down offers them in the
// order of the table, the first is the default, and the topics that treat the paddy crop apart
// ask the table which one it is.
namespace ostrevan {

enum class Crop { Rice, Maize, SweetPotato, Soybean, Sesame, Sugarcane };

struct CropRow {
    Crop crop;
    QString name;
    // Grown in flooded fields: its site preparation, row layout and rotation notice differ from
    // every other crop's.
    bool paddy;
};

inline constexpr int cropCount = 6;

const std::array<CropRow, cropCount>& cropTable();

// The crop a new field starts with: the first of the table.
const CropRow& defaultCrop();

// The row of the crop of that name, compared exactly; none for a name outside the table, which
// only a restored backup file can hold.
const CropRow* cropNamed(const QString& name);

// Whether the crop of that name is the paddy crop.
bool isPaddyCrop(const QString& name);

// The names in the order of the table.
QStringList cropNames();

} // namespace ostrevan
