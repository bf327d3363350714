#pragma once

// The two parameter panels, built from the input table: captions, entries, the rotation-crop
// drop-down and the default texts, with no text values, checks or handlers; the main window binds
// its own to them.
#include "params/inputs.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ostrevan {

class CropBox;

struct ParameterPanel {
    QGroupBox* frame = nullptr;
    // By input; null for an input of the other panel. The rotation crop's entry is the text field
    // of its drop-down, and the rotation variety has no label: its caption is an entry.
    std::array<QLabel*, inputCount> captions{};
    std::array<QLineEdit*, inputCount> entries{};

    QLabel* caption(Input input) const { return captions[std::size_t(input)]; }
    QLineEdit* entry(Input input) const { return entries[std::size_t(input)]; }
};

// Panel "耕地参数": the seven soil-test values. Each panel takes its place in the contents column.
ParameterPanel makeFieldPanel(QWidget* contents);

struct PlantingPanel : ParameterPanel {
    CropBox* crop = nullptr;
    QLabel* growthDaysCaption = nullptr;
    QLineEdit* growthDays = nullptr;      // shown, never saved: filled by the start-up date steps
    QLineEdit* rotationCaption = nullptr; // an entry dressed as a caption
};

// Panel "种植参数". The Tab key reaches its inputs from tabFrom, the last entry before it.
PlantingPanel makePlantingPanel(QWidget* contents, QWidget* tabFrom);

} // namespace ostrevan
