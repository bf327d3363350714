#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

// The inputs of the two parameter panels that the backup file keeps, each described once: the
// panels, the checks, the save and the restore all read this table.
namespace ostrevan {

// In the order of the backup file, which is also the order of the table.
enum class Input {
    Area,
    Nitrogen,
    Phosphorus,
    Potassium,
    Calcium,
    OrganicMatter,
    PH,
    SowingDate,
    PeanutVariety,
    RotationCrop,
    RotationVariety,
};
inline constexpr int inputCount = 11;

// The most characters an input holds: a line edit's own default limit, far beyond any field
// value typed or pasted. A restored value that is longer comes back as the empty text, like the
// other values the program cannot hold: an entry showing millions of characters would take
// seconds and gigabytes to lay out at every start.
inline constexpr int inputLengthLimit = 32767;

// What leaving an entry, or the program changing its text, checks.
enum class EntryCheck {
    None,          // the rotation crop: a read-only drop-down
    Number,        // the number test
    TenCharacters, // the sowing date
    NotEmpty,      // at least one character in the peanut variety, from either variety entry
};

struct InputRow {
    Input input;
    QString name;        // of the entry: its field and object name in the window
    QString captionName; // of the caption above it
    QString caption;     // empty for the rotation variety, whose caption follows the crop
    QString key;         // in the backup file
    QString defaultText; // empty for the sowing date, which the start-up date steps fill in
    EntryCheck check;
};

const std::array<InputRow, inputCount>& inputTable();
const InputRow& inputRow(Input input);

// The seven soil-test inputs of panel "耕地参数", the first seven of the table.
inline constexpr int fieldInputCount = 7;

// The input whose text the entry's check tests: its own, except that both variety entries test
// the peanut variety.
Input testedInput(Input entry);

// Whether the tested text passes the check.
bool passesCheck(EntryCheck check, QStringView tested);

// The caption above the rotation-variety entry: the crop followed by "品种".
QString rotationVarietyCaption(const QString& crop);

} // namespace ostrevan
